// Velmora: the QK editor.
#include "velmora.h"

int main(int argc, char** argv) {
  CVelmoraApp app;
  if (!app.InitInstanceWith(argc, argv)) return app.ExitInstance() ? 1 : 1;
  return app.Run();
}
