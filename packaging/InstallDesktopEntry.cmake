# Run by `cmake --install` and by CPack (see CMakeLists.txt beside this file):
# writes the menu entry with the installed program's folder and installs
# it. CMAKE_INSTALL_PREFIX is the final prefix here; DESTDIR, when set, is a
# staging root that file(INSTALL) adds in front of it.

cmake_path(ABSOLUTE_PATH IKM30_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH IKM30_INSTALL_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE datadir)
cmake_path(APPEND bindir "ikm30-decoder" OUTPUT_VARIABLE program)

# A desktop entry's values escape backslashes; Exec also needs an argument
# with reserved characters quoted, with ", `, $ and \ escaped inside the
# quotes, and % doubled.
set(IKM30_EXEC "${program}")
if(IKM30_EXEC MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" IKM30_EXEC "${IKM30_EXEC}")
    set(IKM30_EXEC "\"${IKM30_EXEC}\"")
endif()
string(REPLACE "%" "%%" IKM30_EXEC "${IKM30_EXEC}")
string(REPLACE "\\" "\\\\" IKM30_EXEC "${IKM30_EXEC}")

configure_file("${IKM30_DESKTOP_TEMPLATE}" "${IKM30_DESKTOP_STAGED}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${IKM30_DESKTOP_STAGED}")
