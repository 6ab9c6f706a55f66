; The Windows setup program, zentrix-VERSION-setup.exe, built by makensis (tools/dist.sh).
; Installs Zentrix.scr for the user running it (their own programs folder, no
; administrator rights) or, run as administrator, for everyone (the folder where 32-bit
; screen savers go); makes it the screen saver when ticked, keeping the one it replaces,
; and writes the Apps & features entry whose uninstaller undoes all of it.
;   makensis -DVERSION=1.2.3.4 -DSCR=Zentrix.scr -DREADME=README.txt -DLICENSE=LICENSE.txt
;            -DICON=zentrix.ico -DOUTFILE=setup.exe setup.nsi
; Command line: /S silent, /ALLUSERS for everyone (needs administrator rights),
; /NOSAVER leaves the screen saver as it is.

Unicode true
SetCompressor /SOLID lzma
; No file times in the setup program: the same inputs give the same bytes.
SetDateSave off
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include nsDialogs.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include x64.nsh

!define PRODUCT "Zentrix Screen Saver"
!define PUBLISHER "Zentrix authors"
!define ENTRY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zentrix"
!define DESKTOP "Control Panel\Desktop"
; The settings keys of the saver: the machine-wide one (the 32-bit view, which the
; 32-bit setup program sees by itself) and each view's per-user copy (VirtualStore).
!define SETTINGS "Software\Zentrix"
!define STORE32 "Software\Classes\VirtualStore\MACHINE\SOFTWARE\Zentrix"
!define STORE64 "Software\Classes\VirtualStore\MACHINE\SOFTWARE\WOW6432Node\Zentrix"
!define SPI_SETSCREENSAVEACTIVE 17
!define SPIF_UPDATEINIFILE_SENDCHANGE 3

Name "Zentrix ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "Zentrix ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "FileDescription" "Zentrix setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 the Zentrix authors, MIT licence"

Var AllUsers      ; 1: for everyone
Var Admin         ; 1: the process has administrator rights
Var SetSaver      ; 1: make Zentrix the screen saver
Var SaverDir      ; where Zentrix.scr goes
Var Root          ; the uninstall entry's hive, as text for the messages: HKCU or HKLM
Var ModeMe
Var ModeAll
Var SaverBox

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

Page custom ModePage ModePageLeave
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "Zentrix is installed"
!define MUI_FINISHPAGE_TEXT "Zentrix.scr is in $SaverDir.$\r$\n$\r$\nPick $\"Zentrix Screen Saver$\" in the screen saver settings (Settings > Personalization > Lock screen > Screen saver) to choose it or change its settings.$\r$\n$\r$\nTo remove it: Settings > Apps > Installed apps (or Apps && features), $\"${PRODUCT}$\", Uninstall. That removes the file and its settings and puts back the screen saver that was chosen before."
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "Zentrix.scr, its settings and the files in the folder below will be removed, and the screen saver chosen before Zentrix comes back."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; ---- Where things go -----------------------------------------------------------

!macro ModeFolders
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $INSTDIR "$PROGRAMFILES\Zentrix"
    ${If} ${RunningX64}
      StrCpy $SaverDir "$WINDIR\SysWOW64"
    ${Else}
      StrCpy $SaverDir "$SYSDIR"
    ${EndIf}
    StrCpy $Root HKLM
  ${Else}
    SetShellVarContext current
    GetKnownFolderPath $INSTDIR {5CD7AEE2-2219-4A67-B85D-6C9CE15660CB} ; FOLDERID_UserProgramFiles
    ${If} $INSTDIR == ""
      StrCpy $INSTDIR "$LOCALAPPDATA\Programs"
    ${EndIf}
    StrCpy $INSTDIR "$INSTDIR\Zentrix"
    StrCpy $SaverDir $INSTDIR
    StrCpy $Root HKCU
  ${EndIf}
!macroend

!macro CheckAdmin
  StrCpy $Admin 0
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 == "Admin"
    StrCpy $Admin 1
  ${EndIf}
!macroend

; The entry's values, in the hive of its kind of install.
!macro EntryWrite NAME VALUE
  ${If} $AllUsers == 1
    WriteRegStr HKLM "${ENTRY}" "${NAME}" "${VALUE}"
  ${Else}
    WriteRegStr HKCU "${ENTRY}" "${NAME}" "${VALUE}"
  ${EndIf}
!macroend
!macro EntryWriteDword NAME VALUE
  ${If} $AllUsers == 1
    WriteRegDWORD HKLM "${ENTRY}" "${NAME}" "${VALUE}"
  ${Else}
    WriteRegDWORD HKCU "${ENTRY}" "${NAME}" "${VALUE}"
  ${EndIf}
!macroend

; RESULT: 1 where PATH names the file SAVER (in its long or its short form), else 0.
!macro IsSaver RESULT PATH SAVER
  StrCpy ${RESULT} 0
  ${If} "${PATH}" != ""
    GetFullPathName /SHORT $R9 "${SAVER}"
    ${If} "${PATH}" == "${SAVER}"
    ${OrIf} "${PATH}" == $R9
      StrCpy ${RESULT} 1
    ${EndIf}
  ${EndIf}
!macroend

Function .onInit
  !insertmacro CheckAdmin
  StrCpy $AllUsers 0
  StrCpy $SetSaver 1
  ${GetParameters} $1
  ClearErrors
  ${GetOptions} $1 "/ALLUSERS" $2
  ${IfNot} ${Errors}
    ${If} $Admin != 1
      MessageBox MB_ICONSTOP "Installing Zentrix for everyone needs administrator rights: run the setup as administrator." /SD IDOK
      SetErrorLevel 5
      Quit
    ${EndIf}
    StrCpy $AllUsers 1
  ${EndIf}
  ClearErrors
  ${GetOptions} $1 "/NOSAVER" $2
  ${IfNot} ${Errors}
    StrCpy $SetSaver 0
  ${EndIf}
  !insertmacro ModeFolders
FunctionEnd

Function ModePage
  !insertmacro MUI_HEADER_TEXT "Choose how to install" "For you alone, or for everyone on this computer."
  nsDialogs::Create 1018
  Pop $0
  StrCpy $AllUsers 0
  !insertmacro ModeFolders
  ${NSD_CreateRadioButton} 0 0 100% 24u "Only for &me, into $INSTDIR"
  Pop $ModeMe
  StrCpy $AllUsers 1
  !insertmacro ModeFolders
  ${NSD_CreateRadioButton} 0 28u 100% 24u "For &everyone on this computer, into $SaverDir (run the setup as administrator for this)"
  Pop $ModeAll
  StrCpy $AllUsers 0
  !insertmacro ModeFolders
  ${NSD_Check} $ModeMe
  ${If} $Admin != 1
    EnableWindow $ModeAll 0
  ${EndIf}
  ${NSD_CreateCheckBox} 0 64u 100% 12u "Make Zentrix the &screen saver"
  Pop $SaverBox
  ${If} $SetSaver == 1
    ${NSD_Check} $SaverBox
  ${EndIf}
  ${NSD_CreateLabel} 0 88u 100% 36u "To remove it later: Settings > Apps > Installed apps (or Apps && features), $\"${PRODUCT}$\", Uninstall."
  Pop $0
  GetDlgItem $0 $HWNDPARENT 1
  SendMessage $0 ${WM_SETTEXT} 0 "STR:&Install"
  nsDialogs::Show
FunctionEnd

Function ModePageLeave
  ${NSD_GetState} $ModeAll $0
  ${If} $0 == ${BST_CHECKED}
    StrCpy $AllUsers 1
  ${Else}
    StrCpy $AllUsers 0
  ${EndIf}
  ${NSD_GetState} $SaverBox $SetSaver
  ${If} $SetSaver == ${BST_CHECKED}
    StrCpy $SetSaver 1
  ${Else}
    StrCpy $SetSaver 0
  ${EndIf}
  !insertmacro ModeFolders
FunctionEnd

; ---- Install ---------------------------------------------------------------------

Section "Zentrix"
  ; The user's programs folder may not be there yet; where the setup makes it, the
  ; removal takes it away again when it is empty.
  StrCpy $1 0
  ${IfNot} ${FileExists} "$INSTDIR\..\*.*"
    StrCpy $1 1
  ${EndIf}
  SetOutPath "$SaverDir"
  File "/oname=Zentrix.scr" "${SCR}"
  SetOutPath "$INSTDIR"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  !insertmacro EntryWrite "DisplayName" "${PRODUCT}"
  !insertmacro EntryWrite "DisplayVersion" "${VERSION}"
  !insertmacro EntryWrite "Publisher" "${PUBLISHER}"
  !insertmacro EntryWrite "DisplayIcon" "$SaverDir\Zentrix.scr,0"
  !insertmacro EntryWrite "InstallLocation" "$INSTDIR"
  !insertmacro EntryWrite "ScreenSaverFile" "$SaverDir\Zentrix.scr"
  !insertmacro EntryWrite "UninstallString" "$\"$INSTDIR\Uninstall.exe$\""
  !insertmacro EntryWrite "QuietUninstallString" "$\"$INSTDIR\Uninstall.exe$\" /S"
  !insertmacro EntryWriteDword "NoModify" 1
  !insertmacro EntryWriteDword "NoRepair" 1
  ${If} $1 == 1
    !insertmacro EntryWriteDword "MadeParentFolder" 1
  ${EndIf}
  ${GetSize} "$INSTDIR" "/S=0K /G=0" $0 $1 $2
  ${If} $AllUsers == 1
    ${GetSize} "$SaverDir" "/M=Zentrix.scr /S=0K /G=0" $3 $1 $2
    IntOp $0 $0 + $3
  ${EndIf}
  !insertmacro EntryWriteDword "EstimatedSize" $0

  ${If} $SetSaver == 1
    ReadRegStr $0 HKCU "${DESKTOP}" "SCRNSAVE.EXE"
    !insertmacro IsSaver $1 $0 "$SaverDir\Zentrix.scr"
    ; Set again over itself (a second install): the saver kept from the first stays.
    ${If} $1 == 0
      ClearErrors
      ReadRegStr $0 HKCU "${DESKTOP}" "SCRNSAVE.EXE"
      ${IfNot} ${Errors}
        !insertmacro EntryWrite "PreviousScreenSaver" $0
      ${EndIf}
      ClearErrors
      ReadRegStr $0 HKCU "${DESKTOP}" "ScreenSaveActive"
      ${IfNot} ${Errors}
        !insertmacro EntryWrite "PreviousScreenSaveActive" $0
      ${EndIf}
      !insertmacro EntryWriteDword "SetScreenSaver" 1
    ${EndIf}
    GetFullPathName /SHORT $0 "$SaverDir\Zentrix.scr"
    ${If} $0 == ""
      StrCpy $0 "$SaverDir\Zentrix.scr"
    ${EndIf}
    WriteRegStr HKCU "${DESKTOP}" "SCRNSAVE.EXE" $0
    System::Call "user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 1, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
  ${EndIf}
SectionEnd

; ---- Uninstall -------------------------------------------------------------------

Function un.onInit
  !insertmacro CheckAdmin
  ; The uninstaller is in the folder of its install: the one the machine's entry names
  ; is the install for everyone.
  StrCpy $AllUsers 0
  ReadRegStr $0 HKLM "${ENTRY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    StrCpy $AllUsers 1
  ${EndIf}
  ${If} $AllUsers == 1
  ${AndIf} $Admin != 1
    MessageBox MB_ICONSTOP "Zentrix was installed for everyone: removing it needs administrator rights. Run $INSTDIR\Uninstall.exe as administrator." /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  ${If} $AllUsers == 1
    SetShellVarContext all
    StrCpy $Root HKLM
  ${Else}
    SetShellVarContext current
    StrCpy $Root HKCU
  ${EndIf}
FunctionEnd

; The entry's value NAME into RESULT, with the error flag set where it has none.
!macro EntryRead RESULT ROOT NAME
  ClearErrors
  ${If} ${ROOT} == HKLM
    ReadRegStr ${RESULT} HKLM "${ENTRY}" "${NAME}"
  ${Else}
    ReadRegStr ${RESULT} HKCU "${ENTRY}" "${NAME}"
  ${EndIf}
!macroend

; The other install (HKLM for HKCU and back) keeps the saver it replaced; where that
; was this one, it takes this install's own previous saver instead, so that removing
; the two in either order ends with the saver chosen before both.
!macro HandOver OTHER
  ClearErrors
  ReadRegStr $0 ${OTHER} "${ENTRY}" "PreviousScreenSaver"
  ${IfNot} ${Errors}
    !insertmacro IsSaver $1 $0 $6
    ${If} $1 == 1
      ${If} $5 == 1
        WriteRegStr ${OTHER} "${ENTRY}" "PreviousScreenSaver" $7
      ${Else}
        DeleteRegValue ${OTHER} "${ENTRY}" "PreviousScreenSaver"
      ${EndIf}
      ${If} $4 == 1
        WriteRegStr ${OTHER} "${ENTRY}" "PreviousScreenSaveActive" $8
      ${Else}
        DeleteRegValue ${OTHER} "${ENTRY}" "PreviousScreenSaveActive"
      ${EndIf}
    ${EndIf}
  ${EndIf}
!macroend

Section "Uninstall"
  SetAutoClose true
  ; $6: this saver; $9: 1 where the setup made it the screen saver; $7 and $8: the
  ; saver and the switch (ScreenSaveActive) it replaced, $5 and $4: 1 where there were.
  !insertmacro EntryRead $6 $Root "ScreenSaverFile"
  ${If} ${Errors}
    StrCpy $6 "$INSTDIR\Zentrix.scr"
  ${EndIf}
  StrCpy $9 0
  ${If} $Root == HKLM
    ReadRegDWORD $0 HKLM "${ENTRY}" "SetScreenSaver"
  ${Else}
    ReadRegDWORD $0 HKCU "${ENTRY}" "SetScreenSaver"
  ${EndIf}
  ${If} $0 == 1
    StrCpy $9 1
  ${EndIf}
  StrCpy $7 ""
  StrCpy $8 ""
  StrCpy $5 0      ; 1: there was a saver before
  StrCpy $4 0      ; 1: there was a switch before
  !insertmacro EntryRead $7 $Root "PreviousScreenSaver"
  ${IfNot} ${Errors}
    StrCpy $5 1
  ${EndIf}
  !insertmacro EntryRead $8 $Root "PreviousScreenSaveActive"
  ${IfNot} ${Errors}
    StrCpy $4 1
  ${EndIf}

  ; The user's screen saver, where it is still this one: back to the one before.
  ReadRegStr $0 HKCU "${DESKTOP}" "SCRNSAVE.EXE"
  !insertmacro IsSaver $1 $0 $6
  ${If} $1 == 1
  ${AndIf} $9 == 1
    ${If} $5 == 1
      WriteRegStr HKCU "${DESKTOP}" "SCRNSAVE.EXE" $7
    ${Else}
      DeleteRegValue HKCU "${DESKTOP}" "SCRNSAVE.EXE"
    ${EndIf}
    ${If} $4 == 1
      ; It writes ScreenSaveActive, and tells the system.
      System::Call "user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i $8, p 0, i ${SPIF_UPDATEINIFILE_SENDCHANGE})"
    ${Else}
      System::Call "user32::SystemParametersInfo(i ${SPI_SETSCREENSAVEACTIVE}, i 0, p 0, i 0)"
      DeleteRegValue HKCU "${DESKTOP}" "ScreenSaveActive"
    ${EndIf}
  ${ElseIf} $1 == 1
    DeleteRegValue HKCU "${DESKTOP}" "SCRNSAVE.EXE"
  ${EndIf}
  ${If} $9 == 1
    ${If} $Root == HKLM
      !insertmacro HandOver HKCU
    ${Else}
      !insertmacro HandOver HKLM
    ${EndIf}
  ${EndIf}

  ${If} $Root == HKLM
    ReadRegDWORD $3 HKLM "${ENTRY}" "MadeParentFolder"
  ${Else}
    ReadRegDWORD $3 HKCU "${ENTRY}" "MadeParentFolder"
  ${EndIf}
  Delete "$6"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  ; This runs in a copy of the uninstaller, which the one in the folder started before
  ; it ended: until it has, its file cannot go (5 s at most).
  StrCpy $2 0
  ${Do}
    Delete "$INSTDIR\Uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\Uninstall.exe"
    ${OrIf} $2 >= 100
      ${Break}
    ${EndIf}
    Sleep 50
    IntOp $2 $2 + 1
  ${Loop}
  RMDir "$INSTDIR"
  ${If} $3 == 1
    RMDir "$INSTDIR\.."
  ${EndIf}
  ${If} $Root == HKLM
    DeleteRegKey HKLM "${ENTRY}"
    ReadRegStr $0 HKCU "${ENTRY}" "InstallLocation"
  ${Else}
    DeleteRegKey HKCU "${ENTRY}"
    ReadRegStr $0 HKLM "${ENTRY}" "InstallLocation"
  ${EndIf}
  ; The settings, once no install of Zentrix is left: the machine-wide key (where
  ; this user may delete it) and this user's copies of it.
  ${If} $0 == ""
    DeleteRegKey HKLM "${SETTINGS}"
    DeleteRegKey HKCU "${STORE32}"
    DeleteRegKey HKCU "${STORE64}"
  ${EndIf}
SectionEnd
