package com.pawtown.game;

import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowInsetsController;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

import java.util.ArrayList;
import java.util.List;

/**
 * Pawtown's activity: SDL's activity (which owns the surface, the input and the lifecycle)
 * with the game's library, its command line and the immersive full screen of a phone game.
 */
public class PawtownActivity extends SDLActivity {

    @Override
    protected String[] getLibraries() {
        // SDL2 first: the game's library "main" links against it.
        return new String[] {"c++_shared", "SDL2", "main"};
    }

    @Override
    protected String[] getArguments() {
        List<String> args = new ArrayList<>();
        // The saved game and the caches live in the app's private files folder, which Android
        // keeps across updates and removes with the app.
        args.add("--data-dir");
        args.add(getFilesDir().getAbsolutePath());
        int[] safe = safeArea();
        if (safe != null) {
            args.add("--safe-area");
            args.add(safe[0] + "," + safe[1] + "," + safe[2] + "," + safe[3]);
        }
        return args.toArray(new String[0]);
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        // The back button reaches the game as the Back key instead of closing the activity.
        nativeSetenv("SDL_ANDROID_TRAP_BACK_BUTTON", "1");
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        enterImmersiveMode();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        // The system bars come back after a swipe or a dialog; hide them again.
        if (hasFocus) enterImmersiveMode();
    }

    private void enterImmersiveMode() {
        View decor = getWindow().getDecorView();
        if (Build.VERSION.SDK_INT >= 30) {
            WindowInsetsController controller = decor.getWindowInsetsController();
            if (controller != null) {
                controller.hide(WindowInsets.Type.systemBars());
                controller.setSystemBarsBehavior(
                        WindowInsetsController.BEHAVIOR_SHOW_TRANSIENT_BARS_BY_SWIPE);
            }
        } else {
            decor.setSystemUiVisibility(View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY
                    | View.SYSTEM_UI_FLAG_FULLSCREEN | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                    | View.SYSTEM_UI_FLAG_LAYOUT_STABLE | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                    | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION);
        }
    }

    /**
     * The part of the screen clear of the display cutout as x, y (from the bottom left, the
     * game's screen coordinates), width and height in pixels; null where there is no cutout
     * or before the window is laid out.
     */
    private int[] safeArea() {
        if (Build.VERSION.SDK_INT < 28) return null;
        View decor = getWindow().getDecorView();
        WindowInsets insets = decor.getRootWindowInsets();
        if (insets == null) return null;
        DisplayCutout cutout = insets.getDisplayCutout();
        if (cutout == null) return null;
        int w = decor.getWidth(), h = decor.getHeight();
        if (w <= 0 || h <= 0) return null;
        int left = cutout.getSafeInsetLeft(), bottom = cutout.getSafeInsetBottom();
        return new int[] {left, bottom, w - left - cutout.getSafeInsetRight(),
                h - bottom - cutout.getSafeInsetTop()};
    }
}
