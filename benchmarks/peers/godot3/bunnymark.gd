# The sprite workload: N sprites of one 64 x 64 picture, each with one Tween
# node easing position, rotation, uniform scale and alpha there and back
# (sine in-out, 0.5 to 2 s, endless). The plan comes from the same 32-bit
# generator, in the same order, as the engine's and the plain loop's.
# BUNNY_N sprites, quits after BUNNY_FRAMES frames.
extends Node2D

const W = 768
const H = 1024

var seed_state = 20261225
var frames_left = 0

func next_value():
	seed_state = (seed_state * 1664525 + 1013904223) & 0xFFFFFFFF
	return float(seed_state >> 8) / 16777216.0

func picture():
	# A cookie: a brown disc with a darker rim.
	var img = Image.new()
	img.create(64, 64, false, Image.FORMAT_RGBA8)
	img.lock()
	for y in range(64):
		for x in range(64):
			var d = Vector2(x + 0.5 - 32, y + 0.5 - 32).length()
			if d <= 25.5:
				img.set_pixel(x, y, Color8(217, 154, 78))
			elif d <= 30.5:
				img.set_pixel(x, y, Color8(122, 74, 30))
			else:
				img.set_pixel(x, y, Color(0, 0, 0, 0))
	img.unlock()
	var tex = ImageTexture.new()
	tex.create_from_image(img)
	return tex

func _ready():
	if OS.get_environment("BUNNY_DEBUG") != "":
		print("low_processor=", OS.low_processor_usage_mode, " sleep=", OS.low_processor_usage_mode_sleep_usec, " vsync=", OS.vsync_enabled, " fps=", Engine.target_fps)
	var n = int(OS.get_environment("BUNNY_N"))
	frames_left = int(OS.get_environment("BUNNY_FRAMES"))
	var tex = picture()
	for i in range(n):
		var x0 = (next_value() - 0.5) * W
		var y0 = (next_value() - 0.5) * H
		var x1 = (next_value() - 0.5) * W
		var y1 = (next_value() - 0.5) * H
		var r1 = next_value() * 360.0
		var s0 = 0.5 + next_value() * 0.5
		var s1 = 1.0 + next_value()
		var a0 = 1.0
		var a1 = 0.3 + next_value() * 0.7
		var d = 0.5 + next_value() * 1.5
		var s = Sprite.new()
		s.texture = tex
		var p0 = Vector2(W / 2.0 + x0, H / 2.0 - y0)
		var p1 = Vector2(W / 2.0 + x1, H / 2.0 - y1)
		s.position = p0
		s.scale = Vector2(s0, s0)
		add_child(s)
		var t = Tween.new()
		s.add_child(t)
		var sine = Tween.TRANS_SINE
		var io = Tween.EASE_IN_OUT
		t.interpolate_property(s, "position", p0, p1, d, sine, io)
		t.interpolate_property(s, "rotation_degrees", 0.0, -r1, d, sine, io)
		t.interpolate_property(s, "scale", Vector2(s0, s0), Vector2(s1, s1), d, sine, io)
		t.interpolate_property(s, "modulate:a", a0, a1, d, sine, io)
		t.interpolate_property(s, "position", p1, p0, d, sine, io, d)
		t.interpolate_property(s, "rotation_degrees", -r1, 0.0, d, sine, io, d)
		t.interpolate_property(s, "scale", Vector2(s1, s1), Vector2(s0, s0), d, sine, io, d)
		t.interpolate_property(s, "modulate:a", a1, a0, d, sine, io, d)
		t.repeat = true
		t.start()

func _process(_delta):
	frames_left -= 1
	if frames_left <= 0:
		get_tree().quit()
