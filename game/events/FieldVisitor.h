// What reads an argument record field by field (the event trace does): each record hands its fields
// to one of these, by the field's own name, without the reader knowing the record's type.
#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

#include "game/types/GameVariant.h"
#include "game/types/InputAction.h"
#include "game/types/PoolObjType.h"
#include "game/types/ThemeId.h"
#include "game/types/TutorialTypes.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class Block;
class Lane;
class Player;
class PoolObj;
struct SpawnObj;

class FieldVisitor {
public:
    virtual void field(std::string_view name, int value) = 0;
    virtual void field(std::string_view name, float value) = 0;
    virtual void field(std::string_view name, bool value) = 0;
    virtual void field(std::string_view name, glm::vec3 value) = 0;
    // Handles may be null.
    virtual void field(std::string_view name, const engine::GameObject* value) = 0;
    virtual void field(std::string_view name, const engine::Transform* value) = 0;
    virtual void field(std::string_view name, const Lane* value) = 0;
    virtual void field(std::string_view name, const Player* value) = 0;
    virtual void field(std::string_view name, const PoolObj* value) = 0;
    virtual void field(std::string_view name, const Block* value) = 0;
    virtual void field(std::string_view name, const std::vector<float>* value) = 0;
    virtual void field(std::string_view name, const std::vector<SpawnObj>* value) = 0;
    virtual void field(std::string_view name, InputAction value) = 0;
    virtual void field(std::string_view name, PoolObjType value) = 0;
    virtual void field(std::string_view name, ThemeId value) = 0;
    virtual void field(std::string_view name, GameCategory value) = 0;
    virtual void field(std::string_view name, GameDirection value) = 0;
    virtual void field(std::string_view name, GameStaticType value) = 0;
    virtual void field(std::string_view name, GameShots value) = 0;
    virtual void field(std::string_view name, TutorialStep value) = 0;
    virtual void field(std::string_view name, TutorialState value) = 0;

    // A pointer of any other type would quietly become a bool; refuse it instead.
    template <class T>
    void field(std::string_view name, const T* value) = delete;

protected:
    FieldVisitor() = default;
    ~FieldVisitor() = default;
    FieldVisitor(const FieldVisitor&) = default;
    FieldVisitor& operator=(const FieldVisitor&) = default;
};
