# The file dialog road: the program on an Xvfb display, driven with the desktop's own
# input (XTEST clicks and keys): a TIFF scan traced into a QK font, its path typed into
# the toolkit's own file dialog. Screenshots go to <build>/road_output.
korrin_road_tools(_ostrel_road_py)
if(KORRIN_XVFB AND TARGET Ostrel)
  add_test(NAME ostrel_file_dialog_road
           COMMAND ${_ostrel_road_py} ${CMAKE_CURRENT_SOURCE_DIR}/road/file_dialog_road.py
                   --ostrel $<TARGET_FILE:Ostrel> --glyphs ${CMAKE_CURRENT_SOURCE_DIR}/termes_glyphs.py
                   --out ${CMAKE_BINARY_DIR}/road_output)
  set_tests_properties(ostrel_file_dialog_road PROPERTIES LABELS "outside;gui" TIMEOUT 900)
endif()
# The same road on to a TrueType font: the QK->TTF tab's Options wizard answered page by
# page with typed keys, then a.ttf checked with ots-sanitize and FreeType.
if(KORRIN_XVFB AND TARGET Ostrel)
  add_test(NAME ostrel_truetype_road
           COMMAND ${_ostrel_road_py} ${CMAKE_CURRENT_SOURCE_DIR}/road/file_dialog_road.py
                   --ostrel $<TARGET_FILE:Ostrel> --glyphs ${CMAKE_CURRENT_SOURCE_DIR}/termes_glyphs.py
                   --out ${CMAKE_BINARY_DIR}/road_output --truetype)
  set_tests_properties(ostrel_truetype_road PROPERTIES LABELS "outside;gui" TIMEOUT 900)
endif()
