; The Windows installer: the programs and a Start-menu entry for them, the
; screensaver where Windows looks for screensavers, and an uninstaller
; listed under Apps. A 64-bit installer: it sees the real System32 and
; Program Files, with no file-system or registry redirection to undo.
;   makensis -DVERSION=x.y.z -DFILES=folder -DOUTFILE=setup.exe linetrail.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\linetrail"

Name "linetrail"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\linetrail"
ShowInstDetails nevershow
ShowUninstDetails nevershow

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "linetrail"
  SetOutPath "$INSTDIR"
  File "${FILES}\linetrail.exe"
  File "${FILES}\linetrailw.exe"
  File "${FILES}\README.txt"
  File "${FILES}\LICENSE.txt"
  SetOutPath "$SYSDIR"
  File "${FILES}\linetrail.scr"
  SetOutPath "$INSTDIR"
  ; The Start menu runs the windowed launcher: no console window beside it.
  CreateShortcut "$SMPROGRAMS\linetrail.lnk" "$INSTDIR\linetrailw.exe" "" "$INSTDIR\linetrail.exe" 0 \
    SW_SHOWNORMAL "" "The line-trail animation of the CGA days"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "linetrail"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The linetrail authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\linetrail.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  ; What Apps shows as its size: the folder and the screensaver, in KiB.
  ; There is no web address to give as URLInfoAbout or HelpLink: the
  ; README installed beside the program is its help.
  ; Counted in bytes and rounded up once: two sizes each rounded down to
  ; the KiB would come short of what the files take.
  ${GetSize} "$INSTDIR" "/S=0B" $0 $1 $2
  ${GetSize} "$SYSDIR" "/M=linetrail.scr /S=0B /G=0" $3 $1 $2
  IntOp $0 $0 + $3
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Readme" "$INSTDIR\README.txt"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Comments" "The line-trail animation of the CGA days, and its screensaver"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SYSDIR\linetrail.scr"
  Delete "$SMPROGRAMS\linetrail.lnk"
  Delete "$INSTDIR\linetrail.exe"
  Delete "$INSTDIR\linetrailw.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
