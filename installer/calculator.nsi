; The Windows installer of the calculator, for one user and without
; administrator rights: the deployed folder under
; %LOCALAPPDATA%\Programs, a Start-menu shortcut, and an uninstaller listed
; with the installed programs. MakeInstaller.cmake writes the two file lists
; and runs makensis on this file; silent with /S, as both take it.
; A 64-bit installer, like the program it installs: it runs where
; calculator.exe runs, and under a Wine without 32-bit support.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "identity.nsh"
; CALC_VERSION may be given on makensis's command line instead (an older
; version to upgrade from, in the tests).
!ifdef CALC_VERSION_OVERRIDE
    !undef CALC_VERSION
    !define CALC_VERSION "${CALC_VERSION_OVERRIDE}"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${CALC_APP_ID}"
!define SHORTCUT "$SMPROGRAMS\${CALC_DISPLAY_NAME}.lnk"

Name "${CALC_DISPLAY_NAME}"
OutFile "${OUT_FILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\${CALC_DISPLAY_NAME_EN}"
; Where an earlier version went, so an upgrade lands on it.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
ShowInstDetails show
ShowUninstDetails show
BrandingText "${CALC_DISPLAY_NAME} ${CALC_VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\calculator.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "${CALC_DISPLAY_NAME} 已解除安裝"
!define MUI_FINISHPAGE_TEXT "已移除安裝時放入的每個檔案與開始功能表捷徑。$\r$\n$\r$\n您的歷史紀錄與設定仍然保留（歷史紀錄在 $APPDATA\calculator），再次安裝時會繼續使用。若不再需要，請自行刪除該資料夾。"
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "TradChinese"

; The installer's properties, as Explorer shows them.
VIProductVersion "${CALC_VERSION}.0"
VIFileVersion "${CALC_VERSION}.0"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "ProductName" "${CALC_DISPLAY_NAME}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "ProductVersion" "${CALC_VERSION}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "FileVersion" "${CALC_VERSION}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "CompanyName" "${CALC_PUBLISHER}"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "FileDescription" "${CALC_DISPLAY_NAME} ${CALC_VERSION} 安裝程式"
VIAddVersionKey /LANG=${LANG_TRADCHINESE} "LegalCopyright" "MIT License"

Section
    ; An earlier version's uninstaller takes away its own files first (never
    ; the user's history or settings), so none it had and this one has not
    ; is left behind. _?= runs it in place and waits for it.
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $0 != ""
    ${AndIf} ${FileExists} "$0\uninstall.exe"
        DetailPrint "移除舊版 $0"
        ExecWait '"$0\uninstall.exe" /S _?=$0'
        Delete "$0\uninstall.exe"
        RMDir "$0"
    ${EndIf}

    !include "${FILES_INSTALL}"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "${SHORTCUT}" "$INSTDIR\calculator.exe" "" "$INSTDIR\calculator.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${CALC_DISPLAY_NAME}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${CALC_VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${CALC_PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\calculator.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; In KiB, as the list of installed programs reads it.
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $1
SectionEnd

Section "Uninstall"
    ; Exactly the files the installer put here; anything else in the folder
    ; (and the folder then) stays.
    !include "${FILES_UNINSTALL}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "${SHORTCUT}"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
