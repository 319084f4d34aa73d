#pragma once
// Enumerations of the battle unit, its commands and its AI states.

#include "game/core/EnumTable.h"

namespace Cobaltfern {

#define COBALTFERN_EDAMAGETYPE(X) X(None, 0) X(Normal, 1) X(Critical, 2)
COBALTFERN_ENUM(EDamageType, COBALTFERN_EDAMAGETYPE)

// The key of a unit's state table.
#define COBALTFERN_EUNITSTATE(X) X(None, 0) X(Idle, 1) X(Attack, 2) X(Death, 3)
COBALTFERN_ENUM(EUnitState, COBALTFERN_EUNITSTATE)

// Animator states of a unit's model, by the state's name.
#define COBALTFERN_EUNITANIMATION(X)                                                          \
  X(None, 0) X(Idle, 1) X(Move, 2) X(Attack, 3) X(Death, 4) X(Attack_N, 5) X(Attack_E, 6)     \
      X(Attack_W, 7) X(Attack_S, 8) X(Attack_NE, 9) X(Attack_NW, 10) X(Attack_SE, 11) X(Attack_SW, 12)
COBALTFERN_ENUM(EUnitAnimation, COBALTFERN_EUNITANIMATION)

#define COBALTFERN_EUNITCOMMANDTYPE(X)                                                             \
  X(None, 0) X(Idle, 1) X(Move, 2) X(Animation, 3) X(AttackMelee, 4) X(RotateTo, 5) X(Death, 6)    \
      X(AttackRange, 7) X(ParticleSystem, 8) X(Sound, 9) X(Shake, 10) X(TakeDamage, 11) X(AddForce, 12) \
          X(Ability, 13)
COBALTFERN_ENUM(EUnitCommandType, COBALTFERN_EUNITCOMMANDTYPE)

#define COBALTFERN_EUNITCOMMANDSTATE(X) X(None, 0) X(Active, 1) X(Success, 2) X(Failed, 3)
COBALTFERN_ENUM(EUnitCommandState, COBALTFERN_EUNITCOMMANDSTATE)

#define COBALTFERN_EROTATIONTYPE(X) X(None, 0) X(Body, 1) X(Gun, 2)
COBALTFERN_ENUM(ERotationType, COBALTFERN_EROTATIONTYPE)

#define COBALTFERN_EATTACKTYPE(X) X(None, 0) X(Main, 1) X(Secondary, 2)
COBALTFERN_ENUM(EAttackType, COBALTFERN_EATTACKTYPE)

}  // namespace Cobaltfern
