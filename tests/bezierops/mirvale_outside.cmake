set(_heros /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyreheros-regular.otf)
set(_lmr /usr/share/texmf/fonts/type1/public/lm/lmr10.pfb)

# Nesting levels of BE contour headers against Shapely over every glyph of TeX Gyre Heros
# (fonts-texgyre, fontTools, python3-shapely; label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_levels_shapely
                     PROBE mirvale_levels_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_levels_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_levels_shapely.py ARGS ${_heros})
endif()

# betoqk_ over every glyph of TeX Gyre Heros: status 0 and curve points on their source
# cubics by fontTools' bezierTools (label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_betoqk_beziertools
                     PROBE mirvale_betoqk_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_betoqk_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_betoqk_beziertools.py ARGS ${_heros})
endif()

# Mirvale_SetExtrema over every glyph of TeX Gyre Heros: control boxes equal bounds boxes
# (fontTools BoundsPen / ControlBoundsPen; label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_extrema_bounds
                     PROBE mirvale_extrema_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_extrema_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_extrema_bounds.py ARGS ${_heros})
endif()

# The same over every glyph of Latin Modern Roman, a Type 1 font (lmodern; label "outside").
if(TARGET mirvale_betoqk_probe)
  korrin_probe_check(mirvale_betoqk_beziertools_type1
                     PROBE mirvale_betoqk_probe
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_betoqk_beziertools.py ARGS ${_lmr})
endif()

# Mirvale_ImproveBEPoints1 with every check over every glyph of TeX Gyre Heros: contour
# senses after correction agree with fontTools' AreaPen and with the nesting (Shapely;
# label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_bechecks_areapen
                     PROBE mirvale_bechecks_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_bechecks_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_bechecks_areapen.py ARGS ${_heros})
endif()

# Mirvale_HiddenLine on two circles and a square, each operation at body sizes 1000 and
# 15000: result areas against Shapely on finely flattened outlines (label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_hidden_line_shapely
                     PROBE mirvale_hidden_line_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_hidden_line_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_hidden_line_shapely.py TIMEOUT 300)
endif()

# specbeqk_ over every glyph of TeX Gyre Heros and of Latin Modern Roman (Type 1): status 0
# and the sense of every contour by its nesting (fontTools; label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_special_points_sense_texgyreheros-regular.otf
                     PROBE mirvale_special_points_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_special_points_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_special_points_sense.py ARGS ${_heros})
  korrin_probe_check(mirvale_special_points_sense_lmr10.pfb
                     PROBE mirvale_special_points_probe
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_special_points_sense.py ARGS ${_lmr})
endif()

# bezier_fit_run_ on sample runs of the cubic sections of TeX Gyre Heros (points and
# tangents by fontTools' bezierTools): every sample within the tolerance (label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_fit_beziertools
                     PROBE mirvale_fit_probe
                     SOURCE ${CMAKE_CURRENT_LIST_DIR}/tools/mirvale_fit_probe.cpp
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_fit_beziertools.py ARGS ${_heros})
endif()

# The BE point improver corrects once for all: a second correcting run changes no glyph (every
# second one; every glyph with KORRIN_FULL_FONTS=1) of
# TeX Gyre Termes, TeX Gyre Cursor and Latin Modern Mono (label "outside").
if(TARGET Mirvale)
  korrin_probe_check(mirvale_bechecks_twice
                     PROBE mirvale_bechecks_probe
                     SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_bechecks_twice.py
                     ARGS /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyretermes-regular.otf
                          /usr/share/texmf/fonts/opentype/public/tex-gyre/texgyrecursor-regular.otf
                          /usr/share/texmf/fonts/opentype/public/lm/lmmono10-regular.otf)
endif()
