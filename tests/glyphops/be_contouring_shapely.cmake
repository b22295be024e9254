# Contouring of TeX Gyre Heros glyphs (BE) against Shapely's buffer of the flattened
# original (fonts-texgyre, python3-fonttools, python3-shapely; label "outside").
if(TARGET Corvex)
  add_executable(be_contouring_probe ${CMAKE_CURRENT_LIST_DIR}/tools/be_contouring_probe.cpp)
  target_link_libraries(be_contouring_probe PRIVATE Mirvale Corvex Kerbol Jorrel Heptal)
  target_include_directories(be_contouring_probe PRIVATE ${CMAKE_SOURCE_DIR}/tests/support)
  add_test(NAME corvex_be_contouring_vs_shapely
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/check_be_contouring_shapely.py
                   $<TARGET_FILE:be_contouring_probe>
                   /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
  set_tests_properties(corvex_be_contouring_vs_shapely PROPERTIES LABELS outside TIMEOUT 900)
endif()
