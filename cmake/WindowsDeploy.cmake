# What a Windows build of the calculator needs beside calculator.exe, so that
# the installed folder runs on a machine with no Qt or MinGW: the Qt DLLs,
# the windows platform plugin and the native style, the MinGW runtime the
# Qt DLLs link, and Qt's Traditional Chinese translation. The DLLs are
# stripped on the way, as windeployqt would leave them.

# Installs `target`'s Qt and runtime DLLs into the folder of its executable.
function(calc_deploy_windows target)
    set(dest ${CMAKE_INSTALL_BINDIR})
    set(qt_dlls)
    foreach(module Core Gui Widgets)
        list(APPEND qt_dlls $<TARGET_FILE:Qt6::${module}>)
    endforeach()
    install(FILES ${qt_dlls} DESTINATION ${dest})
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${dest}/platforms)
    if(TARGET Qt6::QWindowsVistaStylePlugin)
        install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${dest}/styles)
    endif()

    foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
        if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
            message(FATAL_ERROR "The MinGW runtime ${dll} is not where ${CMAKE_CXX_COMPILER} says")
        endif()
        install(FILES ${path} DESTINATION ${dest})
    endforeach()

    set(qm "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}/qtbase_zh_TW.qm")
    if(NOT EXISTS "${qm}")
        message(FATAL_ERROR "Qt's translation ${qm} is missing")
    endif()
    install(FILES ${qm} DESTINATION ${dest}/translations)

    # Release DLLs still carry their symbol tables; the runtime's are large.
    install(CODE "
        file(GLOB_RECURSE dlls \"\${CMAKE_INSTALL_PREFIX}/${dest}/*.dll\")
        foreach(dll IN LISTS dlls)
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded \"\${dll}\")
        endforeach()")
endfunction()
