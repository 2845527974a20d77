package com.tessel.share;

import tintwork.test.Calls;

// The share plugin's Java side as the game calls it, recording each call.
public final class Share {
    private Share() {}

    public static boolean shareToTwitter(String message, String imagePath) {
        Calls.record("Share.shareToTwitter", message, imagePath);
        return Calls.twitterInstalled;
    }

    public static boolean shareToInstagram(String message, String imagePath) {
        Calls.record("Share.shareToInstagram", message, imagePath);
        return Calls.instagramInstalled;
    }

    public static void shareToOther(String imagePath) {
        Calls.record("Share.shareToOther", imagePath);
    }
}
