# Installs the build into a scratch prefix and checks the installed tree: the
# program, its help text as the configuration file where the program looks
# for it from its own folder (the program's --help names it), the menu entry,
# the icons at every size, the AppStream description, the program's library
# search path (nothing relative to the current folder, and a library planted
# there not loaded), the manual pages (English and Russian,
# free of man's warnings) and the changelog. Then installs once more
# as a package build does (DESTDIR staging, prefix /usr) and checks that the
# menu entry names the final folders, not the staging ones, and the help text
# goes to the root's /etc.
#
#   cmake -D BUILD_DIR=... -D SCRATCH_DIR=... -D SOURCE_DIR=... -D APP_ID=...
#         -D PLANTED_LIBRARY=... -P CheckInstall.cmake
#
# Prints IKM30_CHECK_SKIPPED (which the test registration maps to "skipped")
# when desktop-file-validate, appstreamcli or man is missing, after every
# other check has passed.

cmake_minimum_required(VERSION 3.25)

foreach(var BUILD_DIR SCRATCH_DIR SOURCE_DIR APP_ID PLANTED_LIBRARY)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

set(icon_sizes 16 32 48 64 128 256)
# The failures found so far, one line each: every check runs, so one run
# shows everything that is wrong.
set(failures "")
macro(fail what)
    string(APPEND failures "\n  ${what}")
endmacro()
# Records a failure unless <actual> equals <expected>.
macro(expect what actual expected)
    if(NOT "${actual}" STREQUAL "${expected}")
        fail("${what}: \"${actual}\", expected \"${expected}\"")
    endif()
endmacro()
macro(stop)
    message(FATAL_ERROR "${failures}")
endmacro()

function(install_into prefix destdir)
    set(command ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
    if(destdir)
        set(command ${CMAKE_COMMAND} -E env DESTDIR=${destdir} ${command})
    endif()
    execute_process(COMMAND ${command} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "cmake --install into ${destdir}${prefix} failed (${rc}):\n${out}${err}")
    endif()
endfunction()

# The keys of a desktop entry's [Desktop Entry] group, as variables
# <prefix>_<Key>, localised ones as <prefix>_<Key>_<locale>.
function(read_desktop_entry file prefix)
    file(STRINGS "${file}" lines ENCODING UTF-8)
    set(in_group FALSE)
    foreach(line IN LISTS lines)
        if(line MATCHES "^\\[(.*)\\]$")
            set(in_group FALSE)
            if(CMAKE_MATCH_1 STREQUAL "Desktop Entry")
                set(in_group TRUE)
            endif()
        elseif(in_group AND line MATCHES "^([A-Za-z0-9-]+)=(.*)$")
            set(${prefix}_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}" PARENT_SCOPE)
        elseif(in_group AND line MATCHES "^([A-Za-z0-9-]+)\\[([A-Za-z_@]+)\\]=(.*)$")
            set(${prefix}_${CMAKE_MATCH_1}_${CMAKE_MATCH_2} "${CMAKE_MATCH_3}" PARENT_SCOPE)
        endif()
    endforeach()
endfunction()

# Width and height of a PNG file from its IHDR chunk; both 0 if it is no PNG.
function(png_size file out_width out_height)
    file(READ "${file}" head LIMIT 24 HEX)
    set(w 0)
    set(h 0)
    string(LENGTH "${head}" length)
    # The signature, then the IHDR chunk's length and type, then the size.
    if(length EQUAL 48 AND head MATCHES "^89504e470d0a1a0a0000000d49484452")
        string(SUBSTRING "${head}" 32 8 width_hex)
        string(SUBSTRING "${head}" 40 8 height_hex)
        math(EXPR w "0x${width_hex}")
        math(EXPR h "0x${height_hex}")
    endif()
    set(${out_width} ${w} PARENT_SCOPE)
    set(${out_height} ${h} PARENT_SCOPE)
endfunction()

macro(run_validator)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    # desktop-file-validate exits with 0 after warnings too; it prints them.
    if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "error:|warning:")
        string(JOIN " " command ${ARGN})
        fail("${command} reported:\n${out}${err}")
    endif()
endmacro()

# --- cmake --install --prefix <scratch>/prefix ------------------------------
set(prefix "${SCRATCH_DIR}/prefix")
file(REMOVE_RECURSE "${SCRATCH_DIR}")
install_into("${prefix}" "")

set(program "${prefix}/bin/ikm30-decoder")
execute_process(COMMAND test -x "${program}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    fail("no executable ${program}")
endif()

# The installed program searches for libraries nowhere relative to the
# folder it starts from, and takes none planted there.
foreach(mode entries planted)
    set(arguments "${program}")
    if(mode STREQUAL "planted")
        list(APPEND arguments "${PLANTED_LIBRARY}")
    endif()
    execute_process(COMMAND "${SOURCE_DIR}/tests/search-path.sh" ${mode} ${arguments}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        fail("search-path.sh ${mode} on the installed program (${rc}):\n${out}${err}")
    endif()
endforeach()

# The help text is the prefix's configuration file; the data folder holds
# no copy that could be taken for it.
set(help_text "${prefix}/etc/ikm30-decoder/data001.txt")
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SOURCE_DIR}/assets/data001.txt"
                        "${help_text}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    fail("${help_text} is missing or differs from assets/data001.txt")
endif()
if(EXISTS "${prefix}/share/ikm30-decoder")
    fail("a data folder ${prefix}/share/ikm30-decoder is installed")
endif()
# The installed program looks for it there, from its own folder, when the
# folder it starts in has none: its --help says where, with no display.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY LC_ALL=C.UTF-8
                        "${program}" --help
                WORKING_DIRECTORY "${SCRATCH_DIR}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE usage ERROR_VARIABLE err)
string(FIND "${usage}" "${help_text}" at)
if(NOT rc EQUAL 0 OR at EQUAL -1)
    fail("${program} --help (${rc}) does not name ${help_text}:\n${usage}${err}")
endif()
foreach(doc copyright changelog.Debian.gz)
    if(NOT EXISTS "${prefix}/share/doc/ikm30-decoder/${doc}")
        fail("no ${doc} in ${prefix}/share/doc/ikm30-decoder")
    endif()
endforeach()
set(manual_pages "${prefix}/share/man/man1/ikm30-decoder.1.gz" "${prefix}/share/man/ru/man1/ikm30-decoder.1.gz")
foreach(page IN LISTS manual_pages)
    if(NOT EXISTS "${page}")
        fail("no manual page ${page}")
    endif()
endforeach()

set(desktop "${prefix}/share/applications/${APP_ID}.desktop")
if(NOT EXISTS "${desktop}")
    fail("no desktop entry ${desktop}")
    stop()
endif()
read_desktop_entry("${desktop}" entry)
expect("desktop entry Type" "${entry_Type}" "Application")
expect("desktop entry Name" "${entry_Name}" "IKM-30 Decoder")
expect("desktop entry Name[ru]" "${entry_Name_ru}" "ИКМ-30: декодер")
expect("desktop entry Icon" "${entry_Icon}" "${APP_ID}")
expect("desktop entry Exec" "${entry_Exec}" "${program}")
# Started where the desktop chooses (the home folder), the program shows
# the configuration file; a folder of the package's own would hide it.
if(DEFINED entry_Path)
    fail("desktop entry: Path=${entry_Path}")
endif()
if(NOT entry_Comment_ru MATCHES "ИКМ-30")
    fail("desktop entry: Comment[ru] \"${entry_Comment_ru}\" does not name the ИКМ-30")
endif()
string(REPLACE ";" " " categories "${entry_Categories}")
if(NOT " ${categories} " MATCHES " Education ")
    fail("desktop entry: Categories \"${categories}\" lack Education")
endif()

foreach(size IN LISTS icon_sizes)
    set(icon "${prefix}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
    if(EXISTS "${icon}")
        png_size("${icon}" w h)
        expect("pixel size of ${icon}" "${w} x ${h}" "${size} x ${size}")
    else()
        fail("no icon ${icon}")
    endif()
endforeach()

set(metainfo "${prefix}/share/metainfo/${APP_ID}.metainfo.xml")
if(EXISTS "${metainfo}")
    file(READ "${metainfo}" xml)
    if(NOT xml MATCHES "<id>${APP_ID}</id>")
        fail("metainfo: the component id is not ${APP_ID}")
    endif()
    if(NOT xml MATCHES "<launchable type=\"desktop-id\">${APP_ID}[.]desktop</launchable>")
        fail("metainfo: does not launch ${APP_ID}.desktop")
    endif()
else()
    fail("no metainfo ${metainfo}")
endif()

set(skipped "")
find_program(desktop_file_validate desktop-file-validate)
if(desktop_file_validate)
    run_validator(${desktop_file_validate} "${desktop}")
else()
    list(APPEND skipped "desktop-file-validate")
endif()
find_program(appstreamcli appstreamcli)
if(appstreamcli)
    if(EXISTS "${metainfo}")
        run_validator(${appstreamcli} validate --pedantic --no-net "${metainfo}")
        # --pedantic: nothing to say at all, not even a hint.
        if(NOT out MATCHES "Validation was successful[.]")
            fail("appstreamcli validate --pedantic --no-net ${metainfo}:\n${out}${err}")
        endif()
        # The tree as a whole: the component's launchable desktop entry is there.
        run_validator(${appstreamcli} validate-tree --no-net "${prefix}")
    endif()
else()
    list(APPEND skipped "appstreamcli")
endif()

find_program(man man)
if(man)
    foreach(page IN LISTS manual_pages)
        if(EXISTS "${page}")
            execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                                    ${man} --warnings -E UTF-8 -l "${page}"
                            RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
            if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
                fail("man --warnings -l ${page} reported (${rc}):\n${err}")
            elseif(NOT text MATCHES "/etc/ikm30-decoder/data001[.]txt")
                fail("${page} does not say where the lab's help text is, /etc/ikm30-decoder/data001.txt")
            elseif(NOT text MATCHES "--help" OR NOT text MATCHES "--version")
                fail("${page} does not list --help and --version")
            endif()
        endif()
    endforeach()
else()
    list(APPEND skipped "man")
endif()

# --- as a package build installs: DESTDIR staging, prefix /usr ---------------
set(stage "${SCRATCH_DIR}/stage")
install_into("/usr" "${stage}")
set(staged_desktop "${stage}/usr/share/applications/${APP_ID}.desktop")
if(EXISTS "${staged_desktop}")
    read_desktop_entry("${staged_desktop}" staged)
    expect("staged desktop entry Exec" "${staged_Exec}" "/usr/bin/ikm30-decoder")
else()
    fail("no staged desktop entry ${staged_desktop}")
endif()
# The prefix /usr has its configuration in /etc, where the package's
# conffile lies.
if(NOT EXISTS "${stage}/etc/ikm30-decoder/data001.txt")
    fail("no staged /etc/ikm30-decoder/data001.txt")
endif()

if(failures)
    stop()
endif()
if(skipped)
    string(JOIN ", " missing ${skipped})
    message("IKM30_CHECK_SKIPPED: every other check passed; not installed: ${missing}")
else()
    message("installed tree checked: ${prefix}")
endif()
