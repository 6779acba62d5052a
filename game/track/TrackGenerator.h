// The block copies of every theme, made from named scene templates when the scene starts and lent
// to the track manager through the AskForFreeBlock / PlaceBlock / ReleaseBlock events.
#pragma once

#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/events/SpawnEventArgs.h"
#include "game/track/Theme.h"

class TrackGenerator : public engine::Behaviour {
public:
    // One theme as the scene configures it.
    struct ThemeData {
        // One block template of the theme.
        struct TemplateData {
            std::string templateName;  // a template defined on the scene; empty means none
            float length = 100.0f;     // the block's real extent along z, world units
            int amount = 0;            // copies made when the scene starts
        };

        ::ThemeId themeID = ::ThemeId::None;
        std::vector<TemplateData> templates;

        int TotalAmount() const;
    };

    // Scene data, set by the scene builder right after adding the component; the copies are made
    // at the component's start, or at once when the builder calls initializeThemes(). One entry
    // per theme.
    std::vector<ThemeData> themeList;
    glm::vec3 defaultPos{-1000.0f, -1000.0f, -1000.0f};  // where copies wait while free

    // Makes every theme's copies; runs once (later calls do nothing).
    void initializeThemes();
    // The blocks of a theme, or null when the theme has none.
    const Theme* GetTheme(::ThemeId themeID) const;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    void askForFreeBlockHandler(void* sender, AskForFreeBlockEventArgs& args);
    void placeBlockHandler(void* sender, PlaceBlockEventArgs& args);
    void releaseBlockHandler(void* sender, ReleaseBlockEventArgs& args);

private:
    Theme* createTheme(const std::vector<ThemeData::TemplateData>& templates, ::ThemeId themeID);
    void fillTheme(Theme& theme, const std::string& templateName, int amount, ::ThemeId themeID,
                   float length);
    // A free block of the theme, growing it by one when every block is in use; null when the
    // theme has no blocks or cannot grow.
    Block* getFreeBlock(::ThemeId themeID);
    Block* increaseTheme(::ThemeId themeID, Theme& theme);
    // A random template entry of the first entry of the theme; null when there is none.
    const ThemeData::TemplateData* getTemplate(::ThemeId themeID) const;

    std::map<::ThemeId, Theme> themesById;
    bool initialized = false;
};
