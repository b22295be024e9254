// The image strips of the Tools palette's 24 buttons and of the two toolbars: the
// editors' shared pictures in this program's orders.
#include "velmora_app.h"

void velmora::RegisterToolPaletteBitmap() {
  // The palette's order (600 to 609, 622, 610 to 615, 623, 616 to 621) is that of the
  // shared pictures.
  editorkit::RegisterStrip(IDR_TOOLPALETTE, editorkit::kPictureWidth, editorkit::kPictureHeight,
                           editorkit::ToolPictures(), editorkit::kToolPictureCount);
  editorkit::RegisterStrip(IDR_DISPLAYBAR, editorkit::kPictureWidth, editorkit::kPictureHeight,
                           editorkit::DisplayPictures(), editorkit::kDisplayPictureCount);
  editorkit::RegisterStandardStrip(IDR_MAINFRAME, {editorkit::kPictureNew, editorkit::kPictureOpen,
                                                  editorkit::kPicturePrint, editorkit::kPictureAbout});
}
