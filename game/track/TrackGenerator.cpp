// Making, lending and growing the block copies of each theme. The generator keeps the free flags;
// placing and parking the blocks is the track manager's work.
#include "game/track/TrackGenerator.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/events/EventManager.h"
#include "game/track/ThemeName.h"

int TrackGenerator::ThemeData::TotalAmount() const {
    int total = 0;
    for (const TemplateData& entry : templates)
        total += entry.amount;
    return total;
}

const Theme* TrackGenerator::GetTheme(ThemeId themeID) const {
    auto found = themesById.find(themeID);
    // The address stays valid while other themes are added, because std::map does not move its
    // elements.
    return found == themesById.end() ? nullptr : &found->second;
}

void TrackGenerator::start() {
    initializeThemes();
}

void TrackGenerator::onEnable() {
    // Each subscription here has its counterpart in onDisable; a handler added to one must be
    // added to the other.
    EventManager::AskForFreeBlock.subscribe(this, &TrackGenerator::askForFreeBlockHandler);
    EventManager::PlaceBlock.subscribe(this, &TrackGenerator::placeBlockHandler);
    EventManager::ReleaseBlock.subscribe(this, &TrackGenerator::releaseBlockHandler);
}

void TrackGenerator::onDisable() {
    EventManager::AskForFreeBlock.unsubscribe(this, &TrackGenerator::askForFreeBlockHandler);
    EventManager::PlaceBlock.unsubscribe(this, &TrackGenerator::placeBlockHandler);
    EventManager::ReleaseBlock.unsubscribe(this, &TrackGenerator::releaseBlockHandler);
}

void TrackGenerator::askForFreeBlockHandler(void* /*sender*/, AskForFreeBlockEventArgs& args) {
    // The answer travels back inside args, and null means no block could be lent. Asking does not
    // mark the block as used: until PlaceBlock arrives for it, a second ask may get the same one.
    args.setObj(getFreeBlock(args.ThemeID()));
}

void TrackGenerator::placeBlockHandler(void* /*sender*/, PlaceBlockEventArgs& args) {
    if (args.Block() != nullptr) args.Block()->UseBlock();
}

void TrackGenerator::releaseBlockHandler(void* /*sender*/, ReleaseBlockEventArgs& args) {
    if (args.Block() != nullptr) args.Block()->ReleaseBlock();
}

void TrackGenerator::initializeThemes() {
    // Both start() and the scene builder may call this, and the flag lets only the first call make
    // copies. Entries added to themeList later get no copies here.
    if (initialized) return;
    initialized = true;
    themesById.clear();
    for (size_t i = 0; i < themeList.size(); ++i) {
        const ThemeData& entry = themeList[i];
        // Without this test a repeated entry would append its copies to the Theme already built,
        // since createTheme looks the theme up by the same key.
        if (themesById.contains(entry.themeID)) {
            engine::log().error("TrackGenerator: theme list entry {} repeats the theme {}; it is skipped", i,
                                themeName(entry.themeID));
            continue;
        }
        if (createTheme(entry.templates, entry.themeID) == nullptr)
            engine::log().warn("TrackGenerator: the theme {} has no block templates",
                               themeName(entry.themeID));
    }
}

Theme* TrackGenerator::createTheme(const std::vector<ThemeData::TemplateData>& templates, ThemeId themeID) {
    if (templates.empty()) return nullptr;
    // The map entry is created even if no copy follows. A theme whose only template has amount 0
    // is therefore listed with no blocks, and getFreeBlock can still grow it on the first ask.
    Theme& theme = themesById[themeID];
    for (const ThemeData::TemplateData& entry : templates)
        if (!entry.templateName.empty())
            fillTheme(theme, entry.templateName, entry.amount, themeID, entry.length);
    return &theme;
}

void TrackGenerator::fillTheme(Theme& theme, const std::string& templateName, int amount, ThemeId themeID,
                               float length) {
    for (int i = 0; i < amount; ++i) {
        engine::GameObject* copy = scene().instantiate(templateName);
        // Gives up the remaining copies of this template only; createTheme goes on with the next
        // one.
        if (copy == nullptr) return;  // the scene logged the unknown name
        // The glm quaternion takes w first, so this is the identity rotation.
        copy->transform().setPositionAndRotation(defaultPos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        // The number is the theme's size before the copy is appended, so it runs on across
        // templates: after two copies of a first template, the next template's first copy of
        // Theme01 is named with "Theme01[2]_". Naming must therefore come before AddBlock.
        copy->setName(std::string(themeName(themeID)) + "[" + std::to_string(theme.Size()) + "]_" +
                      templateName);
        copy->setActive(false);
        theme.AddBlock(*copy, themeID, length);
    }
}

Block* TrackGenerator::getFreeBlock(ThemeId themeID) {
    auto found = themesById.find(themeID);
    if (found == themesById.end()) return nullptr;
    Theme& theme = found->second;
    // Growth is the last resort: a new copy is made only when the scan finds every listed block in
    // use.
    if (Block* block = theme.GetFreeBlock()) return block;
    return increaseTheme(themeID, theme);
}

Block* TrackGenerator::increaseTheme(ThemeId themeID, Theme& theme) {
    const ThemeData::TemplateData* entry = getTemplate(themeID);
    if (entry == nullptr || entry->templateName.empty()) return nullptr;
    const int before = theme.Size();
    fillTheme(theme, entry->templateName, 1, themeID, entry->length);
    // fillTheme reports no failure, so an unchanged size is the sign that nothing was added.
    // Otherwise the new block is the last one: growing from 5 to 6 returns index 5.
    if (theme.Size() == before) return nullptr;
    return theme.GetBlock(theme.Size() - 1);
}

const TrackGenerator::ThemeData::TemplateData* TrackGenerator::getTemplate(ThemeId themeID) const {
    for (const ThemeData& entry : themeList) {
        if (entry.themeID != themeID) continue;
        if (entry.templates.empty()) return nullptr;
        // The draw is over the template entries and ignores their amounts, so a template with 8
        // starting copies and one with 2 each count as one entry.
        const int pick = engine::Random::range(0, static_cast<int>(entry.templates.size()));
        return &entry.templates[static_cast<size_t>(pick)];
    }
    return nullptr;
}
