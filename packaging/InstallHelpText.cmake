# Run by `cmake --install` and by CPack (see CMakeLists.txt beside this file):
# installs the help text as the lab's configuration file,
# <sysconfdir>/ikm30-decoder/data001.txt, where the installed program looks
# for it (configuredHelpFilePath() in src/app/Readme.cpp, which follows the
# same rule). The prefix is only settled when installing, so the folder is
# worked out here: as GNUInstallDirs has it, <prefix>/etc, but /etc for the
# prefix /usr and /etc/opt/<name> for /opt/<name>; any prefix named usr is
# taken as the /usr of a root and given that root's etc, so that a root
# unpacked elsewhere keeps its layout. DESTDIR, when set, is a staging root
# that file(INSTALL) adds in front.

cmake_path(SET prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "(.)/$" "\\1" prefix "${prefix}")
cmake_path(GET prefix FILENAME prefix_name)
if(IS_ABSOLUTE "${IKM30_INSTALL_SYSCONFDIR}")
    set(etc "${IKM30_INSTALL_SYSCONFDIR}")
elseif(prefix_name STREQUAL "usr")
    cmake_path(GET prefix PARENT_PATH root)
    cmake_path(APPEND root "${IKM30_INSTALL_SYSCONFDIR}" OUTPUT_VARIABLE etc)
elseif(prefix MATCHES "^/opt/")
    set(etc "/${IKM30_INSTALL_SYSCONFDIR}${prefix}")
else()
    cmake_path(APPEND prefix "${IKM30_INSTALL_SYSCONFDIR}" OUTPUT_VARIABLE etc)
endif()
file(INSTALL DESTINATION "${etc}/ikm30-decoder" TYPE FILE FILES "${IKM30_HELP_TEXT}")
