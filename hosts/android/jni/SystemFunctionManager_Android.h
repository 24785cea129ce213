// The bridge over JNI: the host's bridge object (held by a global reference) and
// the handles of its methods, looked up once by nativeInit. A lookup that fails
// leaves no bridge at all, so later calls are log lines, never a call through a
// missing method.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

#include "codebase/core/platform/systemfunction/SystemFunctionManager.h"

class SystemFunctionManager_Android : public SystemFunctionManager {
public:
    // Null (and a "from jni" log line naming the method) when a method is missing.
    [[nodiscard]] static SystemFunctionManager_Android* create(JNIEnv* env, jobject bridge);
    ~SystemFunctionManager_Android() override;

    std::string getSdCardPath() override;
    // The device's languages, most wanted first (language tags); empty when the host's
    // bridge has no getDeviceLanguages (an older host) or says nothing.
    std::vector<std::string> getDeviceLanguages();
    void refreshDCIM(const std::string& path) override;
    void showMoreGame() override;
    bool hasMoreGames() const override { return true; }
    void showNewsPopup() override;

private:
    SystemFunctionManager_Android() = default;
    [[nodiscard]] bool lookUp(JNIEnv* env, jobject bridge);
    // The calling thread's env, attaching the thread when it is not yet known to the VM.
    [[nodiscard]] JNIEnv* currentEnv();
    // Clears and logs an exception the host threw, so it never unwinds through us.
    bool threw(JNIEnv* env, const char* method);

    JavaVM* _vm = nullptr;
    jobject _bridge = nullptr;
    jmethodID _getSdCardPath = nullptr;
    jmethodID _refreshDCIM = nullptr;
    jmethodID _showMoreGame = nullptr;
    jmethodID _showNewsPopup = nullptr;
    // Not required: a host from before it keeps its bridge, and the game its source language.
    jmethodID _getDeviceLanguages = nullptr;
    // Looked up for the host's sake, not called by this game.
    jmethodID _sendMailByIntent = nullptr;
    jmethodID _popAlertDialog = nullptr;
    jmethodID _makeToast = nullptr;
    jmethodID _go2MarketDetail = nullptr;
    jmethodID _rating = nullptr;
    jmethodID _ratingPackage = nullptr;
    jmethodID _contactUs = nullptr;
    jmethodID _sendEmailAndAssetPic = nullptr;
    jmethodID _sendEmailAndFilePic = nullptr;
    jmethodID _checkNetworkAvailable = nullptr;
    jmethodID _isTabletAvailable = nullptr;
    jmethodID _densityScale = nullptr;
    jmethodID _listAssetFiles = nullptr;
};

extern "C" {
JNIEXPORT void JNICALL Java_com_common_android_jni_KWSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject bridge);
JNIEXPORT void JNICALL Java_com_common_android_jni_KWSystemFunction_nativeDestroy(JNIEnv* env,
                                                                                  jclass clazz);
}
