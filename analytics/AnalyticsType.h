#pragma once
// The kinds of AppMetrica custom event; the event name is the member's name.
#include "engine/core/Reflection.h"

enum class AnalyticsType { Extras = 0, Reward = 1, GameData = 2, AdsData = 3, Monetization = 4 };
SMK_ENUM(AnalyticsType, "AnalyticsType", Extras, Reward, GameData, AdsData, Monetization)
