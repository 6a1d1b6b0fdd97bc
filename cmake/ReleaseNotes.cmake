# The metainfo's <releases> element: every entry of debian/changelog (its
# version and date, from Release.cmake) with its description in English and
# Traditional Chinese from data/release-notes.txt. A changelog entry without
# notes, or notes for a version the changelog does not name, stop the
# configuration, so the two cannot drift apart.

# Escapes text for an XML element's content.
function(calc_xml_escape text out)
    string(REPLACE "&" "&amp;" text "${text}")
    string(REPLACE "<" "&lt;" text "${text}")
    string(REPLACE ">" "&gt;" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to the <releases> element, indented for the metainfo.
function(calc_releases_xml notes_file out)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${notes_file})
    file(STRINGS ${notes_file} lines ENCODING UTF-8)
    set(versions)
    foreach(line IN LISTS lines)
        if(line MATCHES "^#" OR line STREQUAL "")
            continue()
        elseif(line MATCHES "^([0-9]+\\.[0-9]+\\.[0-9]+)$")
            set(version ${CMAKE_MATCH_1})
            list(APPEND versions ${version})
        elseif(line MATCHES "^(en|zh-TW): (.+)$" AND DEFINED version)
            calc_xml_escape("${CMAKE_MATCH_2}" text)
            set(notes_${version}_${CMAKE_MATCH_1} "${text}")
        else()
            message(FATAL_ERROR "${notes_file}: not a version, en: or zh-TW: line: ${line}")
        endif()
    endforeach()
    if(NOT versions STREQUAL CALC_RELEASE_VERSIONS)
        message(FATAL_ERROR "${notes_file} describes the releases ${versions}, "
            "but debian/changelog has ${CALC_RELEASE_VERSIONS}")
    endif()
    set(xml "  <releases>\n")
    foreach(version date IN ZIP_LISTS CALC_RELEASE_VERSIONS CALC_RELEASE_DATES)
        foreach(lang en zh-TW)
            if(NOT DEFINED notes_${version}_${lang})
                message(FATAL_ERROR "${notes_file}: ${version} has no ${lang}: line")
            endif()
        endforeach()
        string(APPEND xml
            "    <release version=\"${version}\" date=\"${date}\">\n"
            "      <description>\n"
            "        <p>${notes_${version}_en}</p>\n"
            "        <p xml:lang=\"zh-TW\">${notes_${version}_zh-TW}</p>\n"
            "      </description>\n"
            "    </release>\n")
    endforeach()
    string(APPEND xml "  </releases>")
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
