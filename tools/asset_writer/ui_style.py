"""The interface's one type scale, outline and button shape, shared by the generators of the HUD,
the shop and the menus (canvas units of the portrait reference screen 1080x1920).

Sizes:
  DISPLAY  88  the moment's banner, the shop's title
  TITLE    64  panel titles, the level's name, the kill total, big buttons
  LARGE    52  switch captions, button captions, hints
  BODY     44  running text, figures, counts
  SMALL    34  captions under icons, card names, small notes
  TINY     24  the level tags of the compact weapon strip (entries under 100 units wide)
Every label has the same dark rim (OUTLINE), so all text has one weight on any stage or panel.
"""

DISPLAY = 88
TITLE = 64
LARGE = 52
BODY = 44
SMALL = 34
TINY = 24
SIZES = (DISPLAY, TITLE, LARGE, BODY, SMALL, TINY)

OUTLINE = 4

# corner radius of buttons and cards, and of the large panels
BUTTON_RADIUS = 32
PANEL_RADIUS = 44

# the bottom strip a banner ad takes (a share of the screen's height), kept free by the
# scrolling lists and the hints
BANNER_SHARE = 0.08
