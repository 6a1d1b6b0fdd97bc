cmake_minimum_required(VERSION 3.25)
# Builds the Windows installer (cmake -P): the deployment installed into a
# staging folder, the lists of its files for the installer and the
# uninstaller written from that one listing, and makensis run on
# calculator.nsi. Arguments (-D): BUILD_DIR, STAGE, OUT_FILE, MAKENSIS, NSI,
# ICON, INCLUDE_DIR (identity.nsh), and optionally VERSION_OVERRIDE and
# EXTRA_FILES (more files for the folder: an older version's, in the tests).
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}/files --strip
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(EXTRA_FILES)
    file(COPY ${EXTRA_FILES} DESTINATION ${STAGE}/files)
endif()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE}/files ${STAGE}/files/*)
list(SORT files)
if(NOT "calculator.exe" IN_LIST files)
    message(FATAL_ERROR "${STAGE}/files holds no calculator.exe")
endif()
set(install "")
set(uninstall "")
set(folders)
set(current_folder "-")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    if(NOT folder STREQUAL current_folder)
        set(current_folder "${folder}")
        string(REPLACE "/" "\\" windows_folder "${folder}")
        if(folder STREQUAL "")
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
            list(APPEND folders "${windows_folder}")
        endif()
    endif()
    string(REPLACE "/" "\\" windows_file "${file}")
    string(APPEND install "File \"${STAGE}/files/${file}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
# The files' folders, deepest first, each only if it is empty by then.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(APPEND uninstall "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
# makensis wants the installer's own working folder back for SetOutPath.
string(APPEND install "SetOutPath \"$INSTDIR\"\n")
file(WRITE ${STAGE}/install-files.nsh "${install}")
file(WRITE ${STAGE}/uninstall-files.nsh "${uninstall}")

set(override)
if(VERSION_OVERRIDE)
    set(override -DCALC_VERSION_OVERRIDE=${VERSION_OVERRIDE})
endif()
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
        "-X!addincludedir ${INCLUDE_DIR}"
        -DOUT_FILE=${OUT_FILE} -DICON=${ICON}
        -DFILES_INSTALL=${STAGE}/install-files.nsh -DFILES_UNINSTALL=${STAGE}/uninstall-files.nsh
        ${override} ${NSI}
    COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Installer: ${OUT_FILE}")
