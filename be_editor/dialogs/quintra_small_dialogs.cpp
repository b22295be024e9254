/*
 * Registers the templates of the small dialogs as tables in code, together with the resources of
 * the shared parameter dialogs.
 */
#include "quintra_small_dialogs.h"

#include "parameter_dialogs.h"

void quintra::RegisterSmallDialogResources() {
  constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  editorkit::RegisterParameterDialogResources();
  // Each control row gives id, class, text and style, then x, y, width and height. The bar is
  // WS_CHILD because it sits inside a frame; LBS_NOTIFY makes its list report selections to the
  // parent.
  platform::RegisterDialogTemplates(
      {{IDD_SET_EXTREMA, "SetExtrema", kDialog, 0, 0, 160, 50,
        {{-1, "STATIC", "Tolerance", WS_VISIBLE, 10, 12, 40, 8},
         {IDC_EXTREMA_TOLERANCE, "EDIT", "", kEdit, 52, 10, 40, 12},
         {IDOK, "BUTTON", "OK", kButton | BS_DEFPUSHBUTTON, 103, 7, 50, 14},
         {IDCANCEL, "BUTTON", "Cancel", kButton, 103, 26, 50, 14}}},
       {IDD_BACKGROUND_LIST_BAR, "", WS_CHILD, 0, 0, 90, 120,
        {{-1, "STATIC", "Background", WS_VISIBLE, 4, 4, 80, 8},
         {IDC_BACKGROUND_LIST, "LISTBOX", "", WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 4, 14, 82,
          100}}},
       editorkit::MessageTemplate(IDD_MESSAGE), editorkit::EpsOutputTemplate(IDD_BE_TO_EPS, "BEtoEPS")});
}
