// The player's racer's race handlers.
#include "game/racers/Player.h"

void Player::RaceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::AbortRaceTimeOutHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::SaveMeHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::ChangeLaneHandler(void* /*sender*/, PlayerChangeLaneEventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::PauseHandler(void* /*sender*/, PauseEventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::ResumeHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::StartTutorialStepHandler(void* /*sender*/, StartTutorialStepEventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::StartTutorialHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::EndTutorialHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::ShotHitPlayerHandler(void* /*sender*/, ShotHitPlayerEventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::JumpRampHandler(void* /*sender*/, EventArgs& /*args*/) {
    // the racer's behaviour comes with the racer physics
}

void Player::StartRunningHandler(void* /*sender*/, StartRaceEventArgs& /*args*/) {}

void Player::EndRunningHandler(void* /*sender*/, EventArgs& /*args*/) {}
