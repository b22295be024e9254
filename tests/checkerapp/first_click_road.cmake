# The first click after start: one click on Quit beside the splash window ends Tolvane.
korrin_first_click_road(tolvane_first_click_road Tolvane "HVX Tolvane" Quit)
