// The buttons that open the publisher's page on a social network: the page of the build's account
// (one address per account and network) through the platform's safe address opening, then whether
// the device could reach the internet is recorded for the social reward. An account without pages
// opens nothing.
#pragma once

#include <array>
#include <string>

#include "engine/Engine.h"
#include "game/platform/AppEventHandlerData.h"

// The publisher's catalogue of games in the store for an account; empty for an account without pages.
std::string publisherCataloguePage(AppEventHandlerData::Account account);

class UISocialButton : public engine::Behaviour {
public:
    // The page of each publisher account with pages, in the order Quindar, Pellworth, Tavimoor, Dunmere.
    std::array<std::string, 4> pages;

    // The address for an account; empty for an account without pages.
    std::string pageFor(AppEventHandlerData::Account account) const;

    void onEnable() override;
    void press();
};

class UIFacebook : public UISocialButton {
public:
    UIFacebook();
};

class UITwitter : public UISocialButton {
public:
    UITwitter();
};

class UIGoogle : public UISocialButton {
public:
    UIGoogle();
};
