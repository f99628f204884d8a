// Loading the picture set of the game and of the theme in use.
#ifndef CORVANE_RENDER_PICTURES_H
#define CORVANE_RENDER_PICTURES_H

// Loads every picture the game draws, printing its progress on the screen, and
// scales them by Vid_ScaleFactor. The first call also loads the fonts, the
// cursors and the pictures no theme provides; later calls (a theme change)
// reload only the theme's. Returns 1, or 0 when a picture could not be made.
int InitPictures(void);

// Makes theme number index of ThemeList the one in use and reloads its
// pictures; an index outside the list changes nothing. Returns InitPictures'
// result, or 0 for a refused index.
int ChangeTheme(int index);

// Frees every picture, cursor and font that InitPictures set, with the
// pictures made from them (rotated bullets, composed droids), and clears each
// global, so the next InitPictures loads as the first one did (the layout
// keeps its scale). Call it while video is open.
void ReleasePictures(void);

#endif
