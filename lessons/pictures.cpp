// Not built yet.
#include "lessons/pictures.h"

void DrawSun(int, int, int, int) {}
void DrawMoon(int, int, int, int, int) {}
void MakeSunSprite(Sprite& sprite) { sprite.clear(); }
void MakeMoonSprite(Sprite& sprite) { sprite.clear(); }
void AnimateSpriteArc(const Sprite&, unsigned) {}
