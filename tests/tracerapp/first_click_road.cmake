# The first click after start: one click on Exit beside the splash window ends Ostrel.
korrin_first_click_road(ostrel_first_click_road Ostrel "HVX Ostrel" Exit)
