#pragma once
// Levels that fill out the sequence: a few for each weapon from the level at which it unlocks,
// then stages that mix weapons, props and behaviours. Each builder's one-line idea is the
// `idea` of its entry in AllLevels() and is listed in docs/levels.md.
#include "tools/level_author/Authoring.h"

namespace smk::tools::authoring {

void SpiderRooftop(LevelBuilder& l);
void SpiderPillars(LevelBuilder& l);
void BowLongField(LevelBuilder& l);
void CannonWall(LevelBuilder& l);
void KnifeKitchen(LevelBuilder& l);
void WhipCircus(LevelBuilder& l);
void WandLibrary(LevelBuilder& l);
void WandFloaters(LevelBuilder& l);
void SlingCans(LevelBuilder& l);
void SlingTerraces(LevelBuilder& l);
void FreezePond(LevelBuilder& l);
void FreezeHall(LevelBuilder& l);
void AcidVats(LevelBuilder& l);
void AcidGarden(LevelBuilder& l);
void MixSpikes(LevelBuilder& l);
void MixBarrelRing(LevelBuilder& l);
void MixGlassGallery(LevelBuilder& l);
void MixIceMarket(LevelBuilder& l);
void MixBalloonParty(LevelBuilder& l);
void MixSlapDuel(LevelBuilder& l);
void MixBellTower(LevelBuilder& l);
void MixTrashChute(LevelBuilder& l);
void MixStatuePark(LevelBuilder& l);
void MixFoggyDocks(LevelBuilder& l);
void MixStairs(LevelBuilder& l);
void MixCrowd(LevelBuilder& l);
void MixGiants(LevelBuilder& l);
void MixRoller(LevelBuilder& l);
void MixLootRun(LevelBuilder& l);
void MixNightCourt(LevelBuilder& l);
void MixBridge(LevelBuilder& l);
void MixFinale(LevelBuilder& l);
void MatureSaloon(LevelBuilder& l);
void MatureCellar(LevelBuilder& l);
void MixSnowFort(LevelBuilder& l);

}  // namespace smk::tools::authoring
