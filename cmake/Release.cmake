# The version and the release date come from debian/changelog, the project's
# one release history, so the package, the program, its About box, the
# metainfo, the manual page, the Windows version resource and the installer
# cannot disagree about them. Each entry:
#   calculator (1.1.0) unstable; urgency=medium
#   ...
#    -- Name <mail>  Tue, 22 Dec 2026 00:00:00 +0000
# Sets CALC_RELEASE_VERSION (1.1.0) and CALC_RELEASE_DATE (2026-12-22) from
# the top entry, and CALC_RELEASE_VERSIONS and CALC_RELEASE_DATES to every
# entry's, newest first.
set(changelog ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})

# The RFC 2822 date of a trailer line as YYYY-MM-DD, into `out`.
function(calc_changelog_date trailer out)
    if(NOT trailer MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
        message(FATAL_ERROR "debian/changelog: a trailer holds no RFC 2822 date: ${trailer}")
    endif()
    set(day ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_3})
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(FIND months ${CMAKE_MATCH_2} month)
    if(month EQUAL -1)
        message(FATAL_ERROR "debian/changelog: no such month: ${CMAKE_MATCH_2}")
    endif()
    math(EXPR month "${month} + 1")
    foreach(part day month)
        string(LENGTH "${${part}}" digits)
        if(digits EQUAL 1)
            set(${part} 0${${part}})
        endif()
    endforeach()
    set(${out} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()

file(STRINGS ${changelog} release_lines REGEX "^([a-z0-9.+-]+ \\(| -- )")
set(CALC_RELEASE_VERSIONS)
set(CALC_RELEASE_DATES)
set(open_entry "")
foreach(line IN LISTS release_lines)
    if(line MATCHES "^ -- ")
        if(open_entry STREQUAL "")
            message(FATAL_ERROR "debian/changelog: a trailer without its heading: ${line}")
        endif()
        calc_changelog_date("${line}" date)
        list(APPEND CALC_RELEASE_DATES ${date})
        set(open_entry "")
    elseif(line MATCHES "^[a-z0-9.+-]+ \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
        if(NOT open_entry STREQUAL "")
            message(FATAL_ERROR "debian/changelog: the entry ${open_entry} has no trailer")
        endif()
        set(open_entry ${CMAKE_MATCH_1})
        list(APPEND CALC_RELEASE_VERSIONS ${open_entry})
    else()
        message(FATAL_ERROR "debian/changelog: a heading names no version x.y.z: ${line}")
    endif()
endforeach()
if(NOT open_entry STREQUAL "" OR NOT CALC_RELEASE_VERSIONS)
    message(FATAL_ERROR "debian/changelog: no complete entry, or the last has no trailer")
endif()
list(GET CALC_RELEASE_VERSIONS 0 CALC_RELEASE_VERSION)
list(GET CALC_RELEASE_DATES 0 CALC_RELEASE_DATE)
unset(changelog)
unset(release_lines)
unset(open_entry)
unset(date)
