// The Influencer's weapon and its end.
#ifndef CORVANE_INFLUENCER_FIRING_H
#define CORVANE_INFLUENCER_FIRING_H

// The defeat screens (white noise, the final picture, the highscore entry), set
// once they exist; the simulation part of the defeat runs without them.
extern void (*DefeatScreens)(void);

// One shot of the current body's weapon, aimed by the keys or the pointer.
void FireBullet(void);
// Ten staggered droid blasts around the destroyed Influencer.
void ExplodeInfluencer(void);
// The destroyed Influencer's end of the mission; sets GameOver.
void RunDefeatSequence(void);

#endif
