# Builds the Debian package from the build tree with CPack, into a scratch
# folder, and checks it: what it depends on beyond the libraries
# dpkg-shlibdeps finds, the files it holds, that the help text is a
# conffile, and that `lintian --pedantic` finds neither an error nor a
# warning in it (E: and W: lines; the informational and pedantic ones are
# shown, not failed on). Then installs it with dpkg into an empty root in
# the scratch folder (dpkg --root, no chroot), edits the help text as a
# teacher would, installs the package again and then an upgrade of it, and
# checks that the edit is kept and that the installed program, started from
# another folder, names that file.
#
#   cmake -D BUILD_DIR=... -D SCRATCH_DIR=... -P CheckPackage.cmake
#
# Prints IKM30_CHECK_SKIPPED (which the test registration maps to "skipped")
# where CPack cannot build the package here (dpkg-deb or dpkg-shlibdeps
# missing), or where lintian is missing after every other check has passed.

cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR SCRATCH_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

foreach(tool dpkg-deb dpkg-shlibdeps)
    find_program(found_${tool} ${tool})
    if(NOT found_${tool})
        message("IKM30_CHECK_SKIPPED: ${tool} is not installed; the package cannot be built")
        return()
    endif()
endforeach()
set(dpkg_deb ${found_dpkg-deb})

set(failures "")
macro(fail what)
    string(APPEND failures "\n  ${what}")
endmacro()

file(REMOVE_RECURSE "${SCRATCH_DIR}")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config "${BUILD_DIR}/CPackConfig.cmake" -G DEB -B "${SCRATCH_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB packages "${SCRATCH_DIR}/*.deb")
list(LENGTH packages count)
if(NOT rc EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack did not build one package (${rc}):\n${out}${err}")
endif()

execute_process(COMMAND ${dpkg_deb} --field "${packages}" Depends OUTPUT_VARIABLE depends
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REPLACE ", " ";" names "${names}")
# What the program loads at run time, which dpkg-shlibdeps cannot see.
foreach(needed qt6-qpa-plugins fonts-liberation fonts-dejavu-core qt6-translations-l10n libqt6widgets6)
    if(NOT needed IN_LIST names)
        fail("Depends does not name ${needed}: ${depends}")
    endif()
endforeach()

execute_process(COMMAND ${dpkg_deb} --contents "${packages}" OUTPUT_VARIABLE contents COMMAND_ERROR_IS_FATAL ANY)
foreach(file usr/bin/ikm30-decoder etc/ikm30-decoder/data001.txt
        usr/share/man/man1/ikm30-decoder.1.gz usr/share/man/ru/man1/ikm30-decoder.1.gz
        usr/share/doc/ikm30-decoder/changelog.Debian.gz usr/share/doc/ikm30-decoder/copyright)
    string(REPLACE "." "[.]" pattern "${file}")
    if(NOT contents MATCHES " [.]/${pattern}\n")
        fail("the package holds no /${file}")
    endif()
endforeach()

# The help text is the one configuration file: dpkg keeps it as the
# teacher left it.
execute_process(COMMAND ${dpkg_deb} --info "${packages}" conffiles OUTPUT_VARIABLE conffiles RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT conffiles STREQUAL "/etc/ikm30-decoder/data001.txt\n")
    fail("the package's conffiles (${rc}) are not /etc/ikm30-decoder/data001.txt alone: \"${conffiles}\"")
endif()
if(contents MATCHES " [.]/usr/share/ikm30-decoder/")
    fail("the package holds a /usr/share/ikm30-decoder, whose data001.txt the configuration file would be taken for")
endif()

# --- dpkg in a root of its own -------------------------------------------
find_program(dpkg dpkg)
if(dpkg)
    set(root "${SCRATCH_DIR}/root")
    file(MAKE_DIRECTORY "${root}/var/lib/dpkg/updates" "${root}/var/lib/dpkg/info" "${SCRATCH_DIR}/home")
    file(TOUCH "${root}/var/lib/dpkg/status")
    # The root holds nothing the package depends on; no maintainer script
    # runs, and no question may be asked (standard input is empty).
    set(dpkg_in_root ${dpkg} --root=${root} --log=/dev/null --force-depends --force-not-root --force-unsafe-io)
    macro(dpkg_install what package)
        execute_process(COMMAND ${dpkg_in_root} --install "${package}" INPUT_FILE /dev/null
                        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT rc EQUAL 0)
            fail("dpkg --root: ${what} failed (${rc}):\n${out}${err}")
        endif()
    endmacro()
    set(conffile "${root}/etc/ikm30-decoder/data001.txt")
    set(edited "Лабораторная работа 5: текст кафедры\n")
    dpkg_install("install" "${packages}")
    file(READ "${CMAKE_CURRENT_LIST_DIR}/../../assets/data001.txt" shipped HEX)
    if(EXISTS "${conffile}")
        file(READ "${conffile}" installed HEX)
        if(NOT installed STREQUAL shipped)
            fail("dpkg --root: ${conffile} is not the shipped help text")
        endif()
    else()
        fail("dpkg --root: no ${conffile}")
    endif()
    file(WRITE "${conffile}" "${edited}")
    dpkg_install("reinstall" "${packages}")
    # An upgrade: the same package under a later revision.
    set(unpacked "${SCRATCH_DIR}/upgrade")
    execute_process(COMMAND ${dpkg_deb} --raw-extract "${packages}" "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
    file(READ "${unpacked}/DEBIAN/control" control)
    string(REGEX REPLACE "\nVersion: ([^\n]*)" "\nVersion: \\1+1" control "${control}")
    file(WRITE "${unpacked}/DEBIAN/control" "${control}")
    execute_process(COMMAND ${dpkg_deb} --root-owner-group --build "${unpacked}" "${SCRATCH_DIR}/upgrade.deb"
                    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
    if(rc EQUAL 0)
        dpkg_install("upgrade" "${SCRATCH_DIR}/upgrade.deb")
    else()
        fail("dpkg-deb --build of the upgrade failed (${rc}): ${err}")
    endif()
    execute_process(COMMAND dpkg-query --admindir=${root}/var/lib/dpkg --showformat=\${Version} --show ikm30-decoder
                    OUTPUT_VARIABLE version)
    if(NOT version MATCHES "[+]1$")
        fail("dpkg --root: the upgrade is not installed: version \"${version}\"")
    endif()
    file(READ "${conffile}" kept)
    if(NOT kept STREQUAL edited)
        fail("dpkg --root: the teacher's edit of ${conffile} was not kept over reinstall and upgrade: \"${kept}\"")
    endif()
    # Started from another folder with no data001.txt, as from a terminal in
    # the home folder or from the menu entry, the program reads the root's
    # configuration file.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY LC_ALL=C.UTF-8
                            "${root}/usr/bin/ikm30-decoder" --help
                    WORKING_DIRECTORY "${SCRATCH_DIR}/home"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE usage ERROR_VARIABLE err)
    string(FIND "${usage}" "${conffile}" at)
    if(NOT rc EQUAL 0 OR at EQUAL -1)
        fail("the program in the root (${rc}) does not name ${conffile}:\n${usage}${err}")
    endif()
else()
    message("dpkg is not installed: the package was not installed into a root")
endif()

find_program(lintian lintian)
if(lintian)
    execute_process(COMMAND ${lintian} --pedantic --display-info "${packages}"
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    message("lintian --pedantic ${packages}:\n${out}")
    string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" found "${out}")
    if(found OR NOT rc EQUAL 0)
        string(JOIN "" found ${found})
        fail("lintian reported (${rc}):${found}\n${err}")
    endif()
endif()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
if(NOT lintian)
    message("IKM30_CHECK_SKIPPED: every other check passed; not installed: lintian")
else()
    message("package checked: ${packages}")
endif()
