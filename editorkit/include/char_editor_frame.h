// The frame of one character editor: placed right of the font window and as large as
// the main window leaves, its caption always the title the editor stored, and its
// closing (the save question of the program's editor first, then the program's list
// of editor frames updated). Each program gives the question, its document and list.
#pragma once
#include <string>
#include <vector>

#include "afx_frame.h"

namespace editorkit {

class CFontDocument;

// The caption of an editor: the font's title, "--" and the character number in
// decimal and hexadecimal ("font.be--97 (0x61)").
std::string EditorCaption(const std::string& fontTitle, int number);

class CCharEditorFrame : public CMDIChildWnd {
 public:
  // Creates the frame from the program's editor menu as a child of the main window.
  BOOL CreateEditorFrame(UINT menu, const char* windowName);
  BOOL PreCreateWindow(CSize& size) override;
  // The caption is always m_strTitle.
  CString TitleHook(const char* proposed) override;
  // The key of the font's Close (Ctrl+W) closes this editor window only, as the window's
  // own Close does; File>Close of the menu still closes the font.
  BOOL OnAcceleratorCommand(UINT id) override;
  // The save question (Cancel keeps the frame and stops the closing of its font), then
  // the frame leaves the program's list and closes.
  void OnClose() override;
  // The save question and the save, then the frame closes: 0 when the user chose
  // Cancel or the character could not be saved (nothing closed), 1 after closing.
  int SaveModifiedAndClose();

  CString m_strTitle;

 protected:
  // --- the program's part
  // The question and the save; FALSE when the frame must stay open.
  virtual BOOL AskAndSave(CWnd* parent) = 0;
  virtual CFontDocument* EditorDocument() const = 0;
  // The program's editor frames, in the order they were opened.
  virtual std::vector<CFrameWnd*>* FrameList() const = 0;
  // Makes a frame (or none) the current editor frame with its editor.
  virtual void SetCurrentFrame(CFrameWnd* frame) = 0;

  // Creates the editor view of the class on the document as the first pane, shown,
  // after its first update and active; null when it could not be made.
  CView* CreateEditorView(const CRuntimeClass* viewClass, CDocument* doc);
  // Leaves the list; the frame opened last becomes current.
  void Unlist();
  void Place();
};

}  // namespace editorkit
