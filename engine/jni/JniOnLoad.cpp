// On the phone the engine's library is loaded by the Java side, which hands over its virtual
// machine here; the desktop has none unless a host (a test) starts one and calls jni::setVm.
#include "engine/jni/Jni.h"

#if defined(__ANDROID__)
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::jni::setVm(vm);
    return JNI_VERSION_1_6;
}
#endif
