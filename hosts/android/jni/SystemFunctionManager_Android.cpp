/*
 * Carries the game's system calls to a Java bridge object. nativeInit has create look up the
 * method ids and take a global reference to the bridge, installs the result, then offers the
 * device's languages to the text catalogue. The calls into the bridge share one pattern: fetch the
 * calling thread's env, give up quietly if there is none, call through the stored id, and let
 * threw clear and log what Java threw. The ids and the reference are set in lookUp and not changed
 * afterwards.
 */
#include "android/jni/SystemFunctionManager_Android.h"

#include <cctype>

#include "android/jni/JniEnv.h"
#include "codebase/core/platform/systemfunction/JniLog.h"
#include "lace/lace.h"

namespace {

// "showMoreGame" -> "ShowMoreGame", as the lookup failures have always been logged.
std::string capitalised(const char* name) {
    std::string s = name;
    // toupper is undefined for a negative char, hence the cast through unsigned char.
    if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

}  // namespace

SystemFunctionManager_Android* SystemFunctionManager_Android::create(JNIEnv* env, jobject bridge) {
    if (!env || !bridge) {
        jniLogError("nativeInit: no bridge object");
        return nullptr;
    }
    auto* manager = new SystemFunctionManager_Android();
    // A manager that fails here has a null _bridge, so its destructor makes no JNI call.
    if (!manager->lookUp(env, bridge)) {
        delete manager;
        return nullptr;
    }
    return manager;
}

bool SystemFunctionManager_Android::lookUp(JNIEnv* env, jobject bridge) {
    if (env->GetJavaVM(&_vm) != JNI_OK) {
        jniLogError("nativeInit: no Java VM");
        return false;
    }
    jclass clazz = env->GetObjectClass(bridge);
    struct Method {
        const char* name;
        const char* signature;
        jmethodID* slot;
    };
    // The name rating is there twice, with and without an argument; the signature picks the
    // overload, and each has its own slot.
    const Method methods[] = {
        {"getSdCardPath", "()Ljava/lang/String;", &_getSdCardPath},
        {"refreshDCIM", "(Ljava/lang/String;)V", &_refreshDCIM},
        {"showMoreGame", "()V", &_showMoreGame},
        {"showNewsPopup", "()V", &_showNewsPopup},
        {"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         &_sendMailByIntent},
        {"popAlertDialog", "(Ljava/lang/String;)V", &_popAlertDialog},
        {"makeToast", "(Ljava/lang/String;)V", &_makeToast},
        {"go2MarketDetail", "(Ljava/lang/String;)V", &_go2MarketDetail},
        {"rating", "()V", &_rating},
        {"rating", "(Ljava/lang/String;)V", &_ratingPackage},
        {"contactUs", "()V", &_contactUs},
        {"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         &_sendEmailAndAssetPic},
        {"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         &_sendEmailAndFilePic},
        {"checkNetworkAvailable", "()Z", &_checkNetworkAvailable},
        {"isTabletAvailable", "()Z", &_isTabletAvailable},
        {"densityScale", "()F", &_densityScale},
        {"listAssetFiles", "(Ljava/lang/String;)[Ljava/lang/String;", &_listAssetFiles},
    };
    bool ok = true;
    for (const Method& m : methods) {
        *m.slot = env->GetMethodID(clazz, m.name, m.signature);
        if (!*m.slot) {
            // The failed lookup leaves a NoSuchMethodError pending; it must not reach the host.
            env->ExceptionClear();
            jniLogError("get Method %s id Failed!", capitalised(m.name).c_str());
            ok = false;
            break;
        }
    }
    if (ok) {
        // Kept out of the table because a miss must leave ok true: the id stays null and
        // getDeviceLanguages returns an empty list.
        _getDeviceLanguages = env->GetMethodID(clazz, "getDeviceLanguages", "()[Ljava/lang/String;");
        if (!_getDeviceLanguages) {
            env->ExceptionClear();
            jniLogError("no getDeviceLanguages on the bridge: the texts stay in English");
        }
    }
    env->DeleteLocalRef(clazz);
    if (!ok) return false;
    // The bridge argument is a local reference that ends when nativeInit returns. The global one
    // also keeps the object's class loaded, which the stored method ids depend on.
    _bridge = env->NewGlobalRef(bridge);
    return _bridge != nullptr;
}

SystemFunctionManager_Android::~SystemFunctionManager_Android() {
    if (!_bridge) return;
    if (JNIEnv* env = currentEnv()) env->DeleteGlobalRef(_bridge);
}

JNIEnv* SystemFunctionManager_Android::currentEnv() {
    return currentJniEnv(_vm);
}

// Belongs straight after a call into Java, because most JNI functions may not be used while an
// exception is pending. True means that the call's result must not be used.
bool SystemFunctionManager_Android::threw(JNIEnv* env, const char* method) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    jniLogError("%s threw an exception", method);
    return true;
}

std::string SystemFunctionManager_Android::getSdCardPath() {
    JNIEnv* env = currentEnv();
    if (!env) return "";
    auto result = static_cast<jstring>(env->CallObjectMethod(_bridge, _getSdCardPath));
    // The exception check comes first, so a pending one is cleared even when the result is null.
    if (threw(env, "getSdCardPath") || !result) return "";
    std::string path;
    if (const char* chars = env->GetStringUTFChars(result, nullptr)) {
        path = chars;
        env->ReleaseStringUTFChars(result, chars);
    }
    env->DeleteLocalRef(result);
    return path;
}

std::vector<std::string> SystemFunctionManager_Android::getDeviceLanguages() {
    std::vector<std::string> tags;
    JNIEnv* env = currentEnv();
    if (!env || !_getDeviceLanguages) return tags;
    auto list = static_cast<jobjectArray>(env->CallObjectMethod(_bridge, _getDeviceLanguages));
    if (threw(env, "getDeviceLanguages") || !list) return tags;
    const jsize n = env->GetArrayLength(list);
    // Looks at no more than the first 64 entries: a list of 70 stops after index 63, and null
    // entries count towards the limit.
    for (jsize i = 0; i < n && i < 64; ++i) {
        auto tag = static_cast<jstring>(env->GetObjectArrayElement(list, i));
        if (!tag) continue;
        if (const char* chars = env->GetStringUTFChars(tag, nullptr)) {
            tags.emplace_back(chars);
            env->ReleaseStringUTFChars(tag, chars);
        }
        // Released inside the loop, so local references do not pile up with the length of the
        // list.
        env->DeleteLocalRef(tag);
    }
    env->DeleteLocalRef(list);
    return tags;
}

void SystemFunctionManager_Android::refreshDCIM(const std::string& path) {
    JNIEnv* env = currentEnv();
    if (!env) return;
    jstring jpath = env->NewStringUTF(path.c_str());
    // NewStringUTF gives null with an exception pending when memory runs out; the host is not
    // called then.
    if (threw(env, "refreshDCIM") || !jpath) return;
    env->CallVoidMethod(_bridge, _refreshDCIM, jpath);
    // The answer is ignored because the string has to be released either way.
    threw(env, "refreshDCIM");
    env->DeleteLocalRef(jpath);
}

void SystemFunctionManager_Android::showMoreGame() {
    JNIEnv* env = currentEnv();
    if (!env) return;
    env->CallVoidMethod(_bridge, _showMoreGame);
    threw(env, "showMoreGame");
}

void SystemFunctionManager_Android::showNewsPopup() {
    JNIEnv* env = currentEnv();
    if (!env) return;
    env->CallVoidMethod(_bridge, _showNewsPopup);
    threw(env, "showNewsPopup");
}

extern "C" {

// An instance method of the host's bridge class: the object it is called on is the bridge.
JNIEXPORT void JNICALL Java_com_common_android_jni_KWSystemFunction_nativeInit(JNIEnv* env,
                                                                               jobject bridge) {
    // A failed lookup also drops any bridge from before: the host asked for this one.
    SystemFunctionManager_Android* manager = SystemFunctionManager_Android::create(env, bridge);
    // A null manager is installed too. Otherwise install has to leave the manager alive, as its
    // languages are read next.
    SystemFunctionManager::install(manager);
    // The device's languages are the player's wish; the catalogue is chosen at the first text.
    if (manager) {
        std::vector<std::string> tags = manager->getDeviceLanguages();
        std::string because = "device languages";
        // The tags de-DE and en give "device languages de-DE,en"; without tags the text stays
        // "device languages" and prefer gets an empty list.
        for (size_t i = 0; i < tags.size(); ++i)
            because += (i == 0 ? " " : ",") + tags[i];
        lace::Catalogue::getInstance().prefer(std::move(tags), because);
    }
}

JNIEXPORT void JNICALL
Java_com_common_android_jni_KWSystemFunction_nativeDestroy(JNIEnv* /*env*/, jclass /*clazz*/) {
    SystemFunctionManager::destroyInstance();
}

}  // extern "C"
