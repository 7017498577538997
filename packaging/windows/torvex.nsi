; The Windows installer: the program's folder (torvex.exe, its tools, Qt and
; the MinGW runtime) under Program Files, a Start-menu entry with the icon,
; and an uninstaller that Windows lists under installed programs.
; The settings live in %APPDATA%\Torvex for an installed program; the
; uninstaller leaves them, as they are the user's.
;   makensis -DVERSION=0.1.0 -DBUNDLE=<folder> -DOUTFILE=<setup.exe> -DICON=<torvex.ico> torvex.nsi

; A 64-bit installer for a 64-bit program: it runs where the program does
; (also on a Wine without 32-bit support) and sees the 64-bit Program Files
; and registry.
Target amd64-unicode
SetCompressor /SOLID lzma

!ifndef VERSION | BUNDLE | OUTFILE | ICON
  !error "define VERSION, BUNDLE, OUTFILE and ICON"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvex"

Name "Torvex ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Torvex"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Torvex"
  SetShellVarContext all
  SetOutPath "$INSTDIR"
  File /r "${BUNDLE}\*.*"
  File "/oname=torvex.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Torvex"
  CreateShortcut "$SMPROGRAMS\Torvex\Torvex.lnk" "$INSTDIR\torvex.exe" "" "$INSTDIR\torvex.ico"
  CreateShortcut "$SMPROGRAMS\Torvex\Uninstall Torvex.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Torvex"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\torvex.ico"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  Delete "$SMPROGRAMS\Torvex\Torvex.lnk"
  Delete "$SMPROGRAMS\Torvex\Uninstall Torvex.lnk"
  RMDir "$SMPROGRAMS\Torvex"
  ; The folder is removed whole only when it is ours (torvex.exe is in it),
  ; never a folder the user chose that held other things.
  IfFileExists "$INSTDIR\torvex.exe" 0 +2
    RMDir /r "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
