; The Windows installer: the program's folder (torvex.exe, its tools, Qt and
; the MinGW runtime) under Program Files, a Start-menu entry with the icon,
; and an uninstaller that Windows lists under installed programs. Its pages
; are Chinese, as the program is.
; The settings live in %APPDATA%\Torvex for an installed program; the
; uninstaller leaves them, as they are the user's.
;   makensis -DVERSION=0.1.0 -DBUNDLE=<folder> -DOUTFILE=<setup.exe> -DICON=<torvex.ico>
;            -DFILES=<list.nsh> -DUNFILES=<unlist.nsh> torvex.nsi
; FILES puts the bundle's files in place, UNFILES removes exactly those
; (scripts/package-windows writes both from the bundle), so the uninstaller
; never takes a file it did not install, and removes a folder only once it
; is empty: a folder the user chose keeps everything else in it.

; A 64-bit installer for a 64-bit program: it runs where the program does
; (also on a Wine without 32-bit support) and sees the 64-bit Program Files
; and registry.
Target amd64-unicode
SetCompressor /SOLID lzma
Unicode true

!ifndef VERSION | BUNDLE | OUTFILE | ICON | FILES | UNFILES
  !error "define VERSION, BUNDLE, OUTFILE, ICON, FILES and UNFILES"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Torvex"
; The main window's title (a second window's has more after it).
!define WINDOW_TITLE "串口上位机 Torvex"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\SimpChinese.nlf"

Name "Torvex ${VERSION}"
Caption "Torvex ${VERSION} 安装"
UninstallCaption "Torvex ${VERSION} 卸载"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Torvex"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
RequestExecutionLevel admin
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "Torvex"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "Torvex 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "Torvex"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; A running Torvex keeps its files open: it is asked to be closed first. A
; silent run cannot ask, so it ends with exit code 2 and changes nothing.
!macro WaitForTorvexClosed un
Function ${un}WaitForTorvexClosed
  retry:
    FindWindow $0 "" "${WINDOW_TITLE}"
    StrCmp $0 0 done
    IfSilent 0 +3
      SetErrorLevel 2
      Quit
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Torvex 正在运行。请先关闭它（关闭前先关闭串口），然后点“重试”。" IDRETRY retry
    Quit
  done:
FunctionEnd
!macroend
!insertmacro WaitForTorvexClosed ""
!insertmacro WaitForTorvexClosed "un."

; One installation at a time: an existing one (wherever it is) is removed by
; its own uninstaller before this one goes in, after the user agrees.
Function .onInit
  Call WaitForTorvexClosed
  ReadRegStr $1 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $1 "" done
  IfFileExists "$1\uninstall.exe" 0 done
  IfSilent replace
  MessageBox MB_OKCANCEL|MB_ICONQUESTION \
    "Torvex 已安装在 $1。$\n点“确定”先卸载它（设置保留），再安装本版本。" IDOK replace
  Quit
  replace:
    ; _? runs the uninstaller in place and waits for it; it cannot remove
    ; itself that way, so that is done here.
    ExecWait '"$1\uninstall.exe" /S _?=$1' $2
    StrCmp $2 0 0 failed
    Delete "$1\uninstall.exe"
    RMDir "$1"
    Goto done
  failed:
    IfSilent +2
      MessageBox MB_OK|MB_ICONSTOP "没能卸载 $1 中的 Torvex，安装停止。"
    SetErrorLevel 3
    Quit
  done:
FunctionEnd

Function un.onInit
  Call un.WaitForTorvexClosed
FunctionEnd

Section "Torvex"
  SetShellVarContext all
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  File "/oname=torvex.ico" "${ICON}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "$SMPROGRAMS\Torvex"
  CreateShortcut "$SMPROGRAMS\Torvex\Torvex.lnk" "$INSTDIR\torvex.exe" "" "$INSTDIR\torvex.ico"
  CreateShortcut "$SMPROGRAMS\Torvex\卸载 Torvex.lnk" "$INSTDIR\uninstall.exe"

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
  Delete "$SMPROGRAMS\Torvex\卸载 Torvex.lnk"
  RMDir "$SMPROGRAMS\Torvex"
  !include "${UNFILES}"
  Delete "$INSTDIR\torvex.ico"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when nothing else is left in it.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
