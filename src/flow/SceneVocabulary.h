// Scene names, tags, object names and child paths that components use to find each other.
#pragma once

#include <string>
#include <string_view>

namespace bb::Scenes {
// Holds the strings by which components look up scenes and objects, so that each lookup shares one
// spelling. The values have to match the names in the scenes themselves: a change made only here
// still compiles, but the lookups miss. Tags and names identify an object directly, while a path
// is followed from the parent given above its group. LevelScene and LevelNumber undo each other
// for numbers from 0 up.
inline constexpr const char* Menu = "Menu";
// The space at the end is part of the prefix and keeps the two episode scenes out of the level
// numbering.
inline constexpr const char* LevelPrefix = "GameScene ";  // followed by the level number
// Has no trailing space, so LevelNumber gives -1 and not 0.
inline constexpr const char* DayEpisode1 = "GameScene";
// One space apart from FirstLevel: this name is no numbered level, while "GameScene 1" is level 1.
inline constexpr const char* DayEpisode2 = "GameScene1";
// Has to equal LevelScene(1), the name from which the level list starts counting.
inline constexpr const char* FirstLevel = "GameScene 1";

/// "GameScene 12" -> 12; a name that starts with "GameScene " but whose rest is not a whole
/// decimal number gives 0; any other name gives no number (-1).
int LevelNumber(std::string_view sceneName);
// There is no range check: 0 or a negative number also gives a name, so callers bound the number
// first, as PlayLevel does.
inline std::string LevelScene(int number) {
    return LevelPrefix + std::to_string(number);
}
}  // namespace bb::Scenes

namespace bb::Tags {
inline constexpr const char* ActionButton = "ActionButton";
inline constexpr const char* ActionObject = "ActionObject";
inline constexpr const char* Armor = "Armor";
// This text is also contained in ArrowEnemy and BowArrow, so tags have to be compared whole, not
// by a part.
inline constexpr const char* Arrow = "Arrow";
inline constexpr const char* ArrowEnemy = "ArrowEnemy";
inline constexpr const char* BigExplosion = "BigExplosion";
inline constexpr const char* BlackScreen = "BlackScreen";
inline constexpr const char* Body = "Body";
inline constexpr const char* Head = "Head";
inline constexpr const char* Limb = "Limb";
inline constexpr const char* Bow = "Bow";
inline constexpr const char* BowArrow = "BowArrow";
inline constexpr const char* Gun = "Gun";
inline constexpr const char* CameraHead = "CameraHead";
inline constexpr const char* CameraTP = "CameraTP";
inline constexpr const char* Controls = "Controls";
inline constexpr const char* Creeper = "Creeper";
inline constexpr const char* Pillager = "Pillager";
inline constexpr const char* Skeleton = "Skeleton";
inline constexpr const char* Zombie = "Zombie";
inline constexpr const char* DayAnnounce = "DayAnnounce";
inline constexpr const char* Enderman = "Enderman";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* Explosion = "Explosion";
// The loss label finds the win checker through this tag, and the first group of paths starts at
// the object that carries it.
inline constexpr const char* GameManager = "GameManager";
inline constexpr const char* GrabPoint = "GrabPoint";
inline constexpr const char* ThrowPoint = "ThrowPoint";
inline constexpr const char* DropPoint = "DropPoint";
inline constexpr const char* GrassFloor = "GrassFloor";
inline constexpr const char* StoneFloor = "StoneFloor";
inline constexpr const char* GroundFloor = "GroundFloor";
inline constexpr const char* Hints = "Hints";
inline constexpr const char* HousePlayer = "HousePlayer";
inline constexpr const char* HPBar = "HPBar";
// The same word stands in Names and Paths too. The three are separate constants for separate kinds
// of lookup, so a renamed tag changes this one alone.
inline constexpr const char* LooseTrigger = "LooseTrigger";
inline constexpr const char* MainCamera = "MainCamera";
inline constexpr const char* Music = "Music";
inline constexpr const char* MusicManager = "MusicManager";
inline constexpr const char* PivotCamera = "PivotCamera";
inline constexpr const char* Player = "Player";
inline constexpr const char* PlayerRoot = "PlayerRoot";
inline constexpr const char* RewardMoney = "RewardMoney";
inline constexpr const char* TargetPlayer = "TargetPlayer";
inline constexpr const char* Throwing = "Throwing";
inline constexpr const char* Water = "Water";
inline constexpr const char* Waypoint = "Waypoint";
inline constexpr const char* WayToPlayer = "WayToPlayer";
}  // namespace bb::Tags

namespace bb::Names {
inline constexpr const char* AimCoords = "AimCoords";
inline constexpr const char* CameraCoords = "CameraCoords";
// The object the "Controls" group of paths starts from. The tag with the same text is a constant
// of its own.
inline constexpr const char* Controls = "Controls";
inline constexpr const char* DieTrigger = "DieTrigger";
inline constexpr const char* LooseTrigger = "LooseTrigger";
inline constexpr const char* EndermanTeleporter = "EndermanTeleporter";
inline constexpr const char* FirstPersonCharacter = "FirstPersonCharacter";
inline constexpr const char* FPSController = "FPSController";
inline constexpr const char* ThirdPersonController = "ThirdPersonController";
inline constexpr const char* GlobalMoneyText = "GlobalMoneyText";
inline constexpr const char* PlayerRoot = "PlayerRoot";
inline constexpr const char* TextArrows = "TextArrows";
inline constexpr const char* X2 = "X2";
inline constexpr const char* EnderHitTrigger = "EnderHitTrigger";
inline constexpr const char* EscapePoint = "EscapePoint";
inline constexpr const char* LevelList = "LevelList";
}  // namespace bb::Names

namespace bb::Paths {
// Under the object tagged "GameManager".
inline constexpr const char* WinScreen = "UI/WinScreen";
// A slash steps down one level: the child LoseScreen of the child UI.
inline constexpr const char* LoseScreen = "UI/LoseScreen";
inline constexpr const char* ChanceContinue = "UI/ChanceContinue";
inline constexpr const char* HP = "UI/HP";
// Starts at the GameManager object and so has to pass through Controls; the paths in the
// "Controls" group start one step lower and leave that part out.
inline constexpr const char* AimBtn = "Controls/AimBtn";
inline constexpr const char* Win1 = "UI/Win1";
inline constexpr const char* Win2 = "UI/Win2";
inline constexpr const char* BuyArrows = "UI/BuyArrows";
// A direct child, with no "UI/" in front, unlike the panels above.
inline constexpr const char* HintE = "HintE";
inline constexpr const char* HitEffect = "Controls/HitEffect";
// Under the player root.
inline constexpr const char* WayToPlayer = "WayToPlayer";
// Followed from the player root; a search by tag uses the constant in Tags, though the text is the
// same.
inline constexpr const char* TargetPlayer = "TargetPlayer";
inline constexpr const char* EnderHitTrigger = "EnderHitTrigger";
inline constexpr const char* DieTrigger = "DieTrigger";
inline constexpr const char* LooseTrigger = "LooseTrigger";
// Under the object named "Controls".
inline constexpr const char* ActionButton = "ActionButton";
inline constexpr const char* Put = "Put";
// Under the player: the body model and its rig.
inline constexpr const char* Archer = "Archer";
// Lower case, unlike its neighbours; string comparison heeds case, so keep it exact.
inline constexpr const char* Metarig = "metarig";
inline constexpr const char* Borders = "Borders";
inline constexpr const char* ExitClose = "ExitClose";
// Two steps down, so it is a different object from the direct child Archer above.
inline constexpr const char* EnemyArcher = "Enemy/Archer";
}  // namespace bb::Paths
