#!/bin/sh
# Draws the about box banner: 298 by 81, 24 bits per pixel. The picture sits
# 4 pixels up and left of the dialog's client area, so its visible part
# starts at (4, 4). Needs ImageMagick and the DejaVu fonts.
set -e
cd "$(dirname "$0")"
fonts=/usr/share/fonts/truetype/dejavu
convert -size 81x298 gradient:'#eaf4fd'-'#a9cff0' -rotate -90 \
    -fill '#1d2733' -stroke '#0e141b' -strokewidth 1 -draw 'circle 42,44 42,13' \
    -fill none -stroke '#3b4a5c' -draw 'circle 42,44 42,17' \
    -draw 'circle 42,44 42,21' -draw 'circle 42,44 42,25' -draw 'circle 42,44 42,29' \
    -stroke '#8fb3d9' -strokewidth 2 -draw 'arc 17,19 67,69 200,250' \
    -fill '#2f7fcf' -stroke '#e9f2fb' -strokewidth 1 -draw 'circle 42,44 42,33' \
    -fill '#eaf4fd' -stroke none -draw 'circle 42,44 42,42' \
    -font "$fonts/DejaVuSans-Bold.ttf" -pointsize 18 -fill '#173a5e' \
    -draw "text 88,40 'Atelier du Sillon'" \
    -font "$fonts/DejaVuSans-Oblique.ttf" -pointsize 10 -fill '#2c5a86' \
    -draw "text 90,60 'Des pistes bien rangées depuis 2004'" \
    -stroke '#2f7fcf' -strokewidth 1 -draw 'line 88,47 286,47' \
    -strip -alpha off -type TrueColor -depth 8 -define png:color-type=2 PNG24:banner.png
