package com.tessel.utils;

import tintwork.test.Calls;

// The plugin's permission and gallery calls, recording each call.
public final class Utils {
    private Utils() {}

    public static boolean hasPermission(String permission) {
        Calls.record("Utils.hasPermission", permission);
        return Calls.granted.contains(permission);
    }

    public static void saveImageToGallery(String imagePath, String imageName, String imageDescription) {
        Calls.record("Utils.saveImageToGallery", imagePath, imageName, imageDescription);
    }
}
