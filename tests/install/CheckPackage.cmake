# Builds the Debian package from the build tree with CPack, into a scratch
# folder, and checks it: what it depends on beyond the libraries
# dpkg-shlibdeps finds, the files it holds, and that `lintian --pedantic`
# finds neither an error nor a warning in it (E: and W: lines; the
# informational and pedantic ones are shown, not failed on).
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
foreach(file usr/bin/ikm30-decoder usr/share/ikm30-decoder/data001.txt
        usr/share/man/man1/ikm30-decoder.1.gz usr/share/man/ru/man1/ikm30-decoder.1.gz
        usr/share/doc/ikm30-decoder/changelog.Debian.gz usr/share/doc/ikm30-decoder/copyright)
    string(REPLACE "." "[.]" pattern "${file}")
    if(NOT contents MATCHES " [.]/${pattern}\n")
        fail("the package holds no /${file}")
    endif()
endforeach()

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
