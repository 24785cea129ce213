package com.common.android.jni;

import java.io.File;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

/**
 * The host's bridge object, in the form a plain JVM can run: the storage path is
 * a folder given at construction, and what a device would show (the album scan,
 * the more-games page, the news popup) is recorded and printed. Every method the
 * game looks up exists here with the signature it looks for.
 */
public class HostBridge extends KWSystemFunction {
    private final String storagePath;
    private final List<String> calls = new ArrayList<>();

    public HostBridge(String storagePath) {
        this.storagePath = storagePath;
    }

    /** What the game asked for, in order ("showMoreGame", "refreshDCIM /path", ...). */
    public synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    protected synchronized void record(String call) {
        calls.add(call);
        System.out.println("host: " + call);
    }

    // --- called by the game -------------------------------------------------

    public String getSdCardPath() {
        record("getSdCardPath");
        if (storagePath == null || !new File(storagePath).isDirectory()) return null;
        return storagePath;
    }

    /**
     * The languages the player reads, most wanted first, as language tags ("pt-BR"). A
     * device answers with its locale list (LocaleList.getDefault()); a plain JVM has one.
     */
    public String[] getDeviceLanguages() {
        record("getDeviceLanguages");
        return new String[] {Locale.getDefault().toLanguageTag()};
    }

    public void refreshDCIM(String path) {
        record("refreshDCIM " + path);
    }

    public void showMoreGame() {
        record("showMoreGame");
    }

    public void showNewsPopup() {
        record("showNewsPopup");
    }

    // --- looked up by the game, not called by it ------------------------------

    public void sendMailByIntent(String to, String subject, String body) {
        record("sendMailByIntent");
    }

    public void popAlertDialog(String message) {
        record("popAlertDialog");
    }

    public void makeToast(String message) {
        record("makeToast");
    }

    public void go2MarketDetail(String packageName) {
        record("go2MarketDetail");
    }

    public void rating() {
        record("rating");
    }

    public void rating(String packageName) {
        record("rating " + packageName);
    }

    public void contactUs() {
        record("contactUs");
    }

    public void sendEmailAndAssetPic(String to, String subject, String assetPath) {
        record("sendEmailAndAssetPic");
    }

    public void sendEmailAndFilePic(String to, String subject, String filePath) {
        record("sendEmailAndFilePic");
    }

    public boolean checkNetworkAvailable() {
        return false;
    }

    public boolean isTabletAvailable() {
        return false;
    }

    public float densityScale() {
        return 1.0f;
    }

    public String[] listAssetFiles(String folder) {
        return new String[0];
    }
}
