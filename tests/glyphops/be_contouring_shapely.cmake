# Contouring of TeX Gyre Heros glyphs (BE) against Shapely's buffer of the flattened
# original (fonts-texgyre, python3-fonttools, python3-shapely; label "outside").
if(TARGET Corvex)
  korrin_probe_check(corvex_be_contouring_vs_shapely
                     PROBE be_contouring_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/be_contouring_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_be_contouring_shapely.py
                     ARGS /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
endif()
# TeX Gyre Termes glyphs whose BE contouring once bridged an opening or lost the holes
# that the growth closes off.
if(TARGET be_contouring_probe)
  korrin_probe_check(corvex_be_contouring_named_vs_shapely
                     PROBE be_contouring_probe
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_be_contouring_named_shapely.py
                     ARGS /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf)
endif()
