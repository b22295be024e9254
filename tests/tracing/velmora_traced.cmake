# The traced font opened in the QK editor.
if(TARGET Brannoc AND TARGET VelmoraLib)
  korrin_test(test_brannoc_velmora SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/velmora_traced_font.cpp
              DEPS Brannoc VelmoraLib platform_gdi Freetype::Freetype LABELS outside)
  target_include_directories(test_brannoc_velmora PRIVATE ${CMAKE_SOURCE_DIR}/tests/qk_editor)
endif()
