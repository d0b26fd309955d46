// The engine layer, as the game's components see it.
//
// Style of this layer: types in PascalCase, functions and fields in camelCase,
// everything in namespace fh; static service classes (Time, Prefs, Physics,
// Input, SceneManager, Log, App, Random) act on the one running Engine.
// Game components keep the names the game's design gives them.
//
// Index:
//   Math.h       vectors, rotations, colours, saturating arithmetic
//   Ref.h        weak handles; Live<T> single-instance fields
//   GameObject.h scene objects and transforms; destroy, find by tag
//   Component.h  the component lifecycle; sequences and delayed calls
//   Sequence.h   timed sequences (coroutines)
//   Describe.h   fields and operations by name
//   Template.h   object templates and spawning
//   Scene.h      scenes, loading, background loading
//   Time.h       frame time, time scale
//   Physics.h    bodies, colliders, contacts, ray casts
//   Prefs.h      the preferences store
//   Widgets.h    canvases, labels, images, buttons, sliders, text entry
//   Render.h     cameras, meshes, lights, effects, sky
//   Still.h      what scene objects showed at a moment, kept to draw again
//   Cutaway.h    a recorded moment shown while the world's time is held
//   Animator.h   animation controllers
//   Input.h      touches and axes
//   Audio.h      audio sources, vibration
//   App.h        quit, web pages, platform, screen, random numbers
//   Log.h        the debug log
//   Ads.h        advertising SDK and its stand-in
//   Analytics.h  analytics SDK and its stand-in
//   Registry.h   single live instances by class name (for tools)
//   Engine.h     the engine and its frame order
#pragma once

#include "platform/Animator.h"
#include "platform/App.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Cutaway.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Ref.h"
#include "platform/Registry.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Sequence.h"
#include "platform/Still.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/Input.h"
#include "platform/Ads.h"
#include "platform/Analytics.h"
