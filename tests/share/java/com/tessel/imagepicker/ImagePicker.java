package com.tessel.imagepicker;

import tintwork.test.Calls;

// The plugin's image picker, recording each call.
public final class ImagePicker {
    private ImagePicker() {}

    public static void showImagePicker(String callbackObjectName, String callbackMethodName,
                                       String androidDeviceImagePath) {
        Calls.record("ImagePicker.showImagePicker", callbackObjectName, callbackMethodName,
                     androidDeviceImagePath);
    }
}
