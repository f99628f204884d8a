// SPDX-License-Identifier: GPL-2.0-or-later
// The screens around a mission: the briefing, the intro page of the
// Influencer's unit, the victory and the defeat.
#ifndef CORVANE_UI_MISSION_SCREENS_H
#define CORVANE_UI_MISSION_SCREENS_H

// The briefing from its start marker in the mission text: the title song and
// picture, then the pages scrolling one after the other until one is cut short.
void Title(const char *briefing);
// The mission start's screens: the briefing, then a clear screen with the banner.
void ShowMissionBriefing(const char *mission_text);
// The page of the Influencer's own unit with its turning portrait, for 3.5 s
// or until Space or a click; then the game screen with its banner.
void RunMissionIntro(void);
// The game screen with its banner and the crosshair, straight on the deck:
// after the intro, and on a resumed mission.
void ShowDeckAfresh(void);
// The end-title song and text over the deck, which goes on animating for 2 s.
void PlayVictorySequence(void);
// The destroyed Influencer's screens: the slow-motion aftermath, the white
// noise, the final picture with "Transmission" and "Terminated", the name entry.
void RunDefeatScreens(void);
// The defeat's last picture: the darkened combat view, the final droid
// picture and its two words; not yet on the display.
void DrawTerminatedScreen(void);

// Start-up hands the screens to the rules that call them.
void InstallMissionScreens(void);

#endif
