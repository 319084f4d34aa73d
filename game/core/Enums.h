#pragma once
// The game's shared enumerations. Their numbers are stored in the player record, entered in the
// configuration assets and their names are sent in analytics events, so every member keeps its
// number, gaps included. `None` = 0 stands for no value wherever it is present.

#include "game/core/EnumTable.h"

namespace Cobaltfern {

// Unit kinds: tanks 1..99, helicopters 100..999, bosses 1000 and above; the two digits in a
// name are the unit's rank within its type.
#define COBALTFERN_EUNIT(X)       \
  X(None, 0)                      \
  X(Tank_01_Pershing, 1)          \
  X(Tank_02_STRV, 2)              \
  X(Tank_03_Challenger, 3)        \
  X(Tank_04_VT1, 4)               \
  X(Tank_05_TOS, 5)               \
  X(Tank_06_M50, 6)               \
  X(Tank_07_Hurricane, 7)         \
  X(Tank_08_Mantis, 8)            \
  X(Tank_09_Tricycle, 9)          \
  X(Tank_10_Leonardo, 10)         \
  X(Helicopter_01_Hornet, 100)    \
  X(Helicopter_02_Fiat, 101)      \
  X(Helicopter_03_Alouette, 102)  \
  X(Helicopter_04_K_Max, 103)     \
  X(Helicopter_05_Ecureuil, 104)  \
  X(Helicopter_06_Bell, 105)      \
  X(Helicopter_07_Kamov, 106)     \
  X(Helicopter_08_Chinook, 107)   \
  X(Helicopter_09_Osprey, 108)    \
  X(Helicopter_10_Defiant, 109)   \
  X(Boss_01_DesertPhantom, 1000)
COBALTFERN_ENUM(EUnit, COBALTFERN_EUNIT)

#define COBALTFERN_EUNITTYPE(X) X(None, 0) X(Tank, 1) X(Helicopter, 2) X(Boss, 3)
COBALTFERN_ENUM(EUnitType, COBALTFERN_EUNITTYPE)

// A unit of rank r stands for 2^(r-1) units of rank 1; 10 is the highest rank.
#define COBALTFERN_EUNITRANK(X)                                                       \
  X(None, 0) X(Rank01, 1) X(Rank02, 2) X(Rank03, 3) X(Rank04, 4) X(Rank05, 5) X(Rank06, 6) \
      X(Rank07, 7) X(Rank08, 8) X(Rank09, 9) X(Rank10, 10)
COBALTFERN_ENUM(EUnitRank, COBALTFERN_EUNITRANK)

#define COBALTFERN_ETEAM(X) X(None, 0) X(Player, 1) X(Enemy, 2)
COBALTFERN_ENUM(ETeam, COBALTFERN_ETEAM)

#define COBALTFERN_EBATTLERESULT(X) X(None, 0) X(Victory, 1) X(Defeat, 2) X(Draw, 3)
COBALTFERN_ENUM(EBattleResult, COBALTFERN_EBATTLERESULT)

// SoftCurrency is the only currency in play.
#define COBALTFERN_ECURRENCY(X) X(None, 0) X(SoftCurrency, 1)
COBALTFERN_ENUM(ECurrency, COBALTFERN_ECURRENCY)

// Why a currency amount or unit was granted. The value 2 is not used.
#define COBALTFERN_EREWARDSOURCE(X)                                                        \
  X(None, 0) X(NewPlayer, 1) X(RateUs, 3) X(UnlockedUnit, 4) X(EarnExtraUnits, 5) X(BuyUnit, 6) \
      X(BonusIncome, 7) X(ArenaWheel, 8) X(UnitForFree, 9) X(CrossPromo, 10)
COBALTFERN_ENUM(ERewardSource, COBALTFERN_EREWARDSOURCE)

// Identifiers of the reward records. The values 1 to 3 are not used.
#define COBALTFERN_EREWARD(X)      \
  X(None, 0)                       \
  X(CrateBasic, 4)                 \
  X(CrateEpic, 5)                  \
  X(HighestUnit, 10)               \
  X(HighestSecondUnit, 11)         \
  X(HighestThirdUnit, 12)          \
  X(HighestFourthUnit, 13)         \
  X(HighestFifthUnit, 14)          \
  X(HighestUnitMelee, 30)          \
  X(HighestSecondUnitMelee, 31)    \
  X(HighestThirdUnitMelee, 32)     \
  X(HighestFourthUnitMelee, 33)    \
  X(HighestFifthUnitMelee, 34)     \
  X(HighestUnitRange, 60)          \
  X(HighestSecondUnitRange, 61)    \
  X(HighestThirdUnitRange, 62)     \
  X(HighestFourthUnitRange, 63)    \
  X(HighestFifthUnitRange, 64)     \
  X(OfferCurrentUnit, 100)         \
  X(OfferSecondUnit, 101)          \
  X(OfferThirdUnit, 102)           \
  X(OfferFourthUnit, 103)          \
  X(OfferFifthUnit, 104)           \
  X(OfferCurrentUnitMelee, 130)    \
  X(OfferSecondUnitMelee, 131)     \
  X(OfferThirdUnitMelee, 132)      \
  X(OfferFourthUnitMelee, 133)     \
  X(OfferFifthUnitMelee, 134)      \
  X(OfferCurrentUnitRange, 160)    \
  X(OfferSecondUnitRange, 161)     \
  X(OfferThirdUnitRange, 162)      \
  X(OfferFourthUnitRange, 163)     \
  X(OfferFifthUnitRange, 164)      \
  X(MiddleUnit, 200)               \
  X(MiddleUnitMelee, 201)          \
  X(MiddleUnitRange, 202)          \
  X(SoftCurrency1x, 3000)          \
  X(SoftCurrency2x, 3001)          \
  X(SoftCurrency3x, 3002)          \
  X(SoftCurrency5x, 3003)          \
  X(SoftCurrency10x, 3004)         \
  X(SoftCurrency20x, 3005)         \
  X(SoftCurrency500, 3006)
COBALTFERN_ENUM(EReward, COBALTFERN_EREWARD)

// Relative rank of a unit reward.
#define COBALTFERN_EREWARDRANK(X)                                                          \
  X(None, 0) X(Highest, 1) X(HighestSecond, 2) X(HighestThird, 3) X(HighestFourth, 4)       \
      X(HighestFifth, 5) X(OfferCurrent, 10) X(OfferSecond, 11) X(OfferThird, 12)           \
          X(OfferFourth, 13) X(OfferFifth, 14) X(Middle, 20)
COBALTFERN_ENUM(ERewardRank, COBALTFERN_EREWARDRANK)

#define COBALTFERN_ESTATISTIC(X) X(None, 0) X(Health, 1) X(Attack, 2)
COBALTFERN_ENUM(EStatistic, COBALTFERN_ESTATISTIC)

// New-player tutorial step (saved in the progress record, sent by name).
#define COBALTFERN_ETUTORIALSTATE(X)                                                          \
  X(None, 0) X(Opening, 1) X(BuyFirstUnit, 2) X(PlayFirstLevel, 3) X(SpinArenaWheel, 4)        \
      X(BuyUnitTank, 5) X(MergeUnit, 6) X(MoveUnitForward, 7) X(PlaySecondLevel, 8)            \
          X(BuyUnitHelicopter, 9) X(PlayThirdLevel, 10) X(Done, 10000)
COBALTFERN_ENUM(ETutorialState, COBALTFERN_ETUTORIALSTATE)

#define COBALTFERN_ESETTINGSQUALITY(X) X(None, 0) X(Low, 1) X(Medium, 2) X(Epic, 3)
COBALTFERN_ENUM(ESettingsQuality, COBALTFERN_ESETTINGSQUALITY)

// The value is the frame rate; FPSMax means the screen's refresh rate. There is no None.
#define COBALTFERN_ETARGETFPS(X) X(FPS30, 30) X(FPS45, 45) X(FPS60, 60) X(FPSMax, 999)
COBALTFERN_ENUM(ETargetFPS, COBALTFERN_ETARGETFPS)

// Where a rewarded video was asked for (key of the saved ad records, sent by name).
#define COBALTFERN_EADSOURCEREWARDED(X) \
  X(None, 0) X(ArenaWheel, 1) X(BuyUnit, 2) X(EarnExtraUnits, 4) X(UnitForFree, 6)
COBALTFERN_ENUM(EAdSourceRewarded, COBALTFERN_EADSOURCEREWARDED)

// Where an interstitial was asked for (sent by name).
#define COBALTFERN_EADSOURCEINTEREST(X) X(None, 0) X(EveryRound, 1)
COBALTFERN_ENUM(EAdSourceInterest, COBALTFERN_EADSOURCEINTEREST)

// Only Arena has a game system in this game.
#define COBALTFERN_EGAMESYSTEMTYPE(X) X(None, 0) X(World, 1) X(Arena, 2)
COBALTFERN_ENUM(EGameSystemType, COBALTFERN_EGAMESYSTEMTYPE)

#define COBALTFERN_ESCENEID(X) X(None, 0) X(Blank, 1) X(Base, 2) X(World, 3) X(Arena, 4)
COBALTFERN_ENUM(ESceneId, COBALTFERN_ESCENEID)

// Key of the level records; the number is the level. Level records may carry any level number
// as their key, named or not, so values past Level_10 are valid levels without a name.
#define COBALTFERN_ELEVEL(X)                                                                   \
  X(None, 0) X(Level_01, 1) X(Level_02, 2) X(Level_03, 3) X(Level_04, 4) X(Level_05, 5)         \
      X(Level_06, 6) X(Level_07, 7) X(Level_08, 8) X(Level_09, 9) X(Level_10, 10)
COBALTFERN_ENUM(ELevel, COBALTFERN_ELEVEL)

// Key of the reward-wheel records.
#define COBALTFERN_EARENAWHEELTYPE(X) X(None, 0) X(Victory_01, 1) X(Defeat_01, 100) X(Draw_01, 200)
COBALTFERN_ENUM(EArenaWheelType, COBALTFERN_EARENAWHEELTYPE)

// Features that unlock at a level and show a tray icon.
#define COBALTFERN_ENEWFEATURE(X)                                                          \
  X(None, 0) X(OfflineEarnings, 1) X(DailyRewards, 2) X(TreasureHunt, 3) X(Tournament, 4) \
      X(PiggyBank, 5) X(CrossPromo, 6)
COBALTFERN_ENUM(ENewFeature, COBALTFERN_ENEWFEATURE)

// UI particle effect played when currency is gained.
#define COBALTFERN_EPARTICLEMODULE(X) X(None, 0) X(Coins, 1)
COBALTFERN_ENUM(EParticleModule, COBALTFERN_EPARTICLEMODULE)

#define COBALTFERN_EPROJECTILE(X) X(None, 0) X(Basic, 1) X(Heli, 2) X(Ballistic, 3)
COBALTFERN_ENUM(EProjectile, COBALTFERN_EPROJECTILE)

// Arena sceneries.
#define COBALTFERN_EARENA(X) X(None, 0) X(Normandy, 1) X(Desert, 2) X(InfiniteLoop, 1000)
COBALTFERN_ENUM(EArena, COBALTFERN_EARENA)

// Pieces of the arena's edge.
#define COBALTFERN_EARENAPART(X) X(None, 0) X(Wall, 1) X(Corner, 2) X(Ground, 3)
COBALTFERN_ENUM(EArenaPart, COBALTFERN_EARENAPART)

// Moving decorations of the arena.
#define COBALTFERN_EDYNAMICOBJECT(X) X(None, 0) X(B29, 1) X(Concept, 2)
COBALTFERN_ENUM(EDynamicObject, COBALTFERN_EDYNAMICOBJECT)

// Sound identifiers of the audio controller.
#define COBALTFERN_EAUDIO(X) \
  X(None, 0)                 \
  X(Test, 1)                 \
  X(Click, 3)                \
  X(Lose, 4)                 \
  X(Win, 5)                  \
  X(Coins, 6)                \
  X(DeathTank, 25)           \
  X(HitTank, 26)             \
  X(ShotTank, 27)            \
  X(LoopTank, 28)            \
  X(LuckyWheelClick, 29)     \
  X(AmbientArena, 30)        \
  X(ButtonFight, 31)         \
  X(LuckyWheelClaim, 32)     \
  X(UnitForFreeWhoosh, 33)   \
  X(Airdrop, 34)             \
  X(Tile, 35)                \
  X(Merge, 38)               \
  X(NewTank, 39)             \
  X(HeliLoop, 40)            \
  X(Puff, 41)                \
  X(Upgrade, 42)             \
  X(BalloonTank, 44)         \
  X(TrioInOne, 45)           \
  X(Whoosh, 46)              \
  X(AmbientMenuMusic, 47)    \
  X(TankDriveLoop, 48)
COBALTFERN_ENUM(EAudio, COBALTFERN_EAUDIO)

// Every enumeration above, for code that handles them all alike (the JSON conversions).
#define COBALTFERN_FOR_EACH_ENUM(F)                                                          \
  F(EUnit) F(EUnitType) F(EUnitRank) F(ETeam) F(EBattleResult) F(ECurrency) F(ERewardSource) \
  F(EReward) F(ERewardRank) F(EStatistic) F(ETutorialState) F(ESettingsQuality) F(ETargetFPS) \
  F(EAdSourceRewarded) F(EAdSourceInterest) F(EGameSystemType) F(ESceneId) F(ELevel)         \
  F(EArenaWheelType) F(ENewFeature) F(EParticleModule) F(EProjectile) F(EArena)             \
  F(EArenaPart) F(EDynamicObject) F(EAudio)

}  // namespace Cobaltfern
