// The sun and moon pictures and their arc animation.
#pragma once

#include <cstdint>
#include <vector>

// A saved screen rectangle (GetImage format), owned by the page that made it.
using Sprite = std::vector<std::uint8_t>;

void DrawSun(int discRadius, int rayLength, int x, int y);
void DrawMoon(int halfHeight, int outerDepth, int innerDepth, int x, int y);
void MakeSunSprite(Sprite& sprite);
void MakeMoonSprite(Sprite& sprite);
void AnimateSpriteArc(const Sprite& image, unsigned frameDelay);
