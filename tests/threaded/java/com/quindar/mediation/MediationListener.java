// The listener interface of the test mediation plug-in, as the game's bridge implements it.
package com.quindar.mediation;

public interface MediationListener {
    void onInit(boolean state);
    void onMediationTypeLoad(int type);
    void onClose(int type, String name, String extra);
    void onClick(int type, String name, String extra);
    void onError(String description, int type, String extra);
    void onShow(int type, String name, String extra, int width, int height);
    void onReward(int type, String name, String extra);
}
