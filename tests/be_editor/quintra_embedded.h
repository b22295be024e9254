// Quintra started as an embedded server (no font, no window shown) with scripted UI
// services: the fixture of the tests that work on documents and views directly.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "quintra_app.h"
#include "scoped_temp_dir.h"
#include "ui_services.h"

namespace quintra_test {

struct EmbeddedApp : ::testing::Test {
  void SetUp() override {
    platform::SetDataFolder(std::string(KORRIN_BINARY_DIR) + "/share/tarsel/");
    app = std::make_unique<CQuintraApp>();
    const char* argv[] = {"Quintra", "/Embedding"};
    ASSERT_TRUE(app->InitInstanceWith(2, argv));
    platform::PumpFor(10);
    for (const auto& m : ui.shown) ADD_FAILURE() << "at start-up: " << m.text;
    ui.shown.clear();
  }
  void TearDown() override {
    platform::CloseAllDocuments(TRUE);
    app->ExitInstance();
    app.reset();
    platform::PumpFor(1);
    platform::SetDataFolder("");
  }

  // The profile the program reads at start and writes at exit: a folder of the test's
  // own, so that no test sees what another left and the user's own stays untouched.
  ScopedConfigHome home;
  std::unique_ptr<CQuintraApp> app;
  ScriptedUi ui;
};

}  // namespace quintra_test
